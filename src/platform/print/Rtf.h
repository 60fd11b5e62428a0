#pragma once
// Rich Text Format for QTextDocument: our own reader and writer (no RTF library is packaged for
// C or C++ here). They carry what the letter texts and the report exports use: bold, italic,
// underline, font name and size, text colour and paragraph alignment, in
// Windows-1252 with \u escapes for the characters it lacks.
//
// An RTF file is outside input: the reader never opens a file or address named inside it
// (fields keep only their shown result; objects and pictures are skipped), and malformed,
// truncated or too deeply nested input ends in an RtfError with a message for the user.
#include <QByteArray>
#include <QString>
#include <stdexcept>

class QTextDocument;

namespace plexon::print {

class RtfError : public std::runtime_error {
public:
    explicit RtfError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Groups nested deeper than this are refused as malformed.
inline constexpr int kRtfMaxDepth = 100;

// Replaces the document's content with the RTF text. Throws RtfError (the document is then
// left unchanged).
void readRtf(const QByteArray& rtf, QTextDocument& document);
QByteArray writeRtf(const QTextDocument& document);

// Text as RTF: backslashes and braces escaped, characters past ASCII as \'hh (Windows-1252) or
// \uN? (with '?' for readers that know no \u), tabs and line breaks as control words.
QByteArray rtfEscape(const QString& text);

// Files: loading reads the whole file (RtfError with the file named when it cannot be read or
// parsed); saving writes the file whole through a temporary, so a reader meets the old or the
// new text, never half of one.
void loadRtfFile(const QString& path, QTextDocument& document);
void saveRtfFile(const QTextDocument& document, const QString& path);

}  // namespace plexon::print
