/*
 * Lists the system's printers from Qt's printer info, or from a replaceable source, and finds a
 * queue by name in that list. The source is one function-local static, shared by systemPrinters
 * and setPrinterSource.
 */
#include "platform/print/Printers.h"

#include <QPrinterInfo>

namespace plexon::print {

namespace {

PrinterSource& source()
{
    static PrinterSource s;
    return s;
}

QList<PrinterInfo> cupsPrinters()
{
    QList<PrinterInfo> list;
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        // The port is read back from the text after " on ", so the name must not hold one.
        QString name = info.description().trimmed();
        // A description holding " on " would be split wrongly when the port is read back from
        // displayName, so the queue name is used instead.
        if (name.isEmpty() || name.contains(QStringLiteral(" on "))) name = info.printerName();
        list.append({name, info.printerName(), info.printerName() == defaultName});
    }
    return list;
}

}  // namespace

QList<PrinterInfo> systemPrinters()
{
    // An empty std::function tests false, so after setPrinterSource({}) the Qt list is used again.
    return source() ? source()() : cupsPrinters();
}

QString findPrinterQueue(const QString& name)
{
    if (name.isEmpty()) return {};
    for (const PrinterInfo& p : systemPrinters())
        if (p.port.compare(name, Qt::CaseInsensitive) == 0) return p.port;
    return {};
}

PrinterSource setPrinterSource(PrinterSource s)
{
    PrinterSource previous = std::move(source());
    source() = std::move(s);
    return previous;
}

}  // namespace plexon::print
