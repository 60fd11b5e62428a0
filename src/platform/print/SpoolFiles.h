#pragma once
// Spool files of text print jobs: "TMP" + the date and time as digits + ".IMP", kept in a
// spool folder until a job of a later day cleans it; and their text as a person reads it.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace plexon::print {

// "TMP" followed by the day count since 30/12/1899 and the fraction of the day (15
// significant digits, no trailing zeros) with the separator left out: at 13:30 the time
// part is "05625" (from 0.5625).
QString spoolName(const QDateTime& at);

// A name the engine gives its spool files or their exports: "TMP", digits, and ".IMP",
// ".HTM" or ".CSV" (letter case ignored).
bool isSpoolFileName(const QString& fileName);

// Deletes the engine's own spool files in `localFolder` whose first 8 characters (the
// day) differ from those of `newName`; other files, folders and links stay. Returns how
// many were deleted.
int cleanSpoolFolder(const QString& localFolder, const QString& newName);

// Windows-1252 spool bytes as text: line ends become "\n", printer control sequences
// (ESC and the character after it, other control characters) are left out.
QString spoolText(const QByteArray& spool);

// The spool's text as a page the browser shows (fixed pitch), and as a spreadsheet file
// with one line per row; both in Windows-1252.
QByteArray spoolToHtml(const QByteArray& spool, const QString& title);
QByteArray spoolToCsv(const QByteArray& spool);

}  // namespace plexon::print
