#pragma once
// Where raw text for a "port" goes. A port is what the print set-up's list holds behind an
// entry: a Windows port name, a printer queue, a device or a file.
//
//   "LPT1".."LPT9", "COM1".."COM9", "PRN" (a trailing ":" allowed)
//        -> the setting of that name in section [Portas] of the program folder's
//           "ConfigBrixel.ini": a device path or a queue name (unset: refused)
//   "/dev/usb/lp0", "/dev/lp0", "/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0", "/dev/null"
//        -> that character device; any other local absolute path is refused
//   a queue of the system, or "\\host\<queue>"  -> the queue, as raw bytes
//   anything else -> a file: a relative name in the program folder (the program's current
//        folder), a drive or share path mapped with Paths::localPath; "." or ".." anywhere
//        is refused.
#include <QString>

namespace plexon::print {

struct PortTarget {
    enum class Kind { Invalid, File, Device, Queue };
    Kind kind = Kind::Invalid;
    QString path;   // File: local path; Device: device path; Queue: queue name
    QString error;  // Invalid: the reason, as shown to the user
};

PortTarget resolvePort(const QString& port);

// The setting of a Windows port name ("LPT1"), empty when unset.
QString portSetting(const QString& windowsPort);

inline const QString kPortSettingsSection = QStringLiteral("Portas");
inline const QString kPortSettingsFile = QStringLiteral("ConfigBrixel.ini");

}  // namespace plexon::print
