#include "platform/print/PrintError.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportExport.h"

#include <QFile>
#include <QRegularExpression>
#include <map>
#include <xlsxwriter.h>

namespace plexon::print {

namespace report_xlsx {

// Where a text is anchored on the page: its left edge, or its right edge when right-aligned
// (columns of values), to the millimetre.
int anchor(const ExportText& t)
{
    return qRound(t.align & Qt::AlignRight ? t.box.right() : t.box.left());
}

// A printed amount ("1.234,56", "-0,50") as a number; nothing for any other text.
std::optional<double> amount(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(-?)(\\d{1,3}(?:\\.\\d{3})*|\\d+),(\\d{2})\\s*$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    QString digits = m.captured(2);
    digits.remove(QChar(u'.'));
    return (m.captured(1).isEmpty() ? 1 : -1) * (digits + QLatin1Char('.') + m.captured(3)).toDouble();
}

class Workbook {
public:
    explicit Workbook(const QString& path) : book_(workbook_new(QFile::encodeName(path).constData())) {}
    ~Workbook()
    {
        if (book_) workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return book_; }
    lxw_error close()
    {
        const lxw_error e = workbook_close(book_);
        book_ = nullptr;
        return e;
    }

private:
    lxw_workbook* book_;
};

}  // namespace report_xlsx

void exportReportXlsx(ReportDocument& document, const QString& localPath)
{
    using namespace report_xlsx;
    document.layout();
    const std::vector<ExportPage> pages = exportPages(document);
    // One column for every place on the page where texts are anchored, left to right.
    std::map<int, int> columns;
    for (const ExportPage& p : pages)
        for (const ExportLine& l : p.lines)
            for (const ExportText& t : l.texts) columns[anchor(t)] = 0;
    int next = 0;
    for (auto& [place, column] : columns) column = next++;

    const PrintError failed(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(localPath));
    Workbook book(localPath);
    if (!book.get()) throw failed;
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), "Relatório");
    lxw_format* bold = workbook_add_format(book.get());
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(book.get());
    format_set_num_format(money, "#,##0.00");
    lxw_format* boldMoney = workbook_add_format(book.get());
    format_set_num_format(boldMoney, "#,##0.00");
    format_set_bold(boldMoney);

    lxw_row_t row = 0;
    for (const ExportPage& p : pages) {
        for (const ExportLine& l : p.lines) {
            std::map<int, QString> cells;  // texts falling into one column share its cell
            std::map<int, bool> bolds;
            for (const ExportText& t : l.texts) {
                const int column = columns[anchor(t)];
                QString& cell = cells[column];
                // A cell holds the whole value, not the text the page had room for.
                const QString& text = t.wholeText.isEmpty() ? t.text : t.wholeText;
                cell = cell.isEmpty() ? text : cell + QLatin1Char(' ') + text;
                bolds[column] = bolds[column] || t.bold;
            }
            for (const auto& [column, text] : cells) {
                const bool isBold = bolds[column];
                if (const auto value = amount(text))
                    worksheet_write_number(sheet, row, lxw_col_t(column), *value, isBold ? boldMoney : money);
                else
                    worksheet_write_string(sheet, row, lxw_col_t(column), text.toUtf8().constData(),
                                           isBold ? bold : nullptr);
            }
            ++row;
        }
        ++row;  // a blank row between pages
    }
    if (book.close() != LXW_NO_ERROR) throw failed;
}

}  // namespace plexon::print
