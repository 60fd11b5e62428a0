#pragma once
// Qt's own texts (the buttons of message boxes, the print and file dialogs, the context menu
// of an edit) in the user's language instead of English.
#include <QLocale>

class QTranslator;

namespace plexon::ui {

// Loads Qt's translations for `locale` from Qt's translations folder and installs them on the
// application. Returns the installed translator (owned by the application), or nullptr when
// the folder has no translation for the locale; the texts then stay in English.
QTranslator* installQtTranslations(const QLocale& locale);

// Qt's own widgets that format dates by the operating system's locale rather than the program's
// (the file dialog's "Date Modified") format them by `locale` too: the process's time locale
// (`LC_TIME`, and an `LC_ALL` that would override it, moved to `LANG`) becomes `locale`'s.
// Numbers keep the system's, so that the C library goes on reading "1.5" as it does. Qt reads
// these once, as its libraries load: true when they changed, and the program must start again to
// have them read (os::restartProgram).
bool useLocaleForSystemDates(const QLocale& locale);

}  // namespace plexon::ui
