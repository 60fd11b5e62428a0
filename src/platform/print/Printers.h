#pragma once
// The printers of the system (CUPS queues, as Qt's print support sees them).
#include <QList>
#include <QString>
#include <functional>

namespace plexon::print {

struct PrinterInfo {
    QString name;  // what the user reads: the queue's description, or its name
    QString port;  // what output goes to: the queue name (or a port name such as "LPT1")
    bool isDefault = false;

    // "<name> on <port>", the form the print set-up lists.
    QString displayName() const { return name + QStringLiteral(" on ") + port; }
};

using PrinterSource = std::function<QList<PrinterInfo>()>;

// The printers of the system, the default one marked.
QList<PrinterInfo> systemPrinters();

// The port of the system's printer whose port is `name`, spelled as the system spells it
// (queue names ignore letter case); empty when there is none.
QString findPrinterQueue(const QString& name);

// Replaces where the list comes from (tests); an empty source puts the system's back.
// Returns the previous source.
PrinterSource setPrinterSource(PrinterSource source);

}  // namespace plexon::print
