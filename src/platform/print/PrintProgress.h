#pragma once
// The small window that follows a text job line by line: a dialog-style window centred on
// the screen, client area 300 by 32, whose caption tells where the job is.
#include <QDialog>

namespace plexon::print {

class PrintProgress : public QDialog {
    Q_OBJECT
public:
    explicit PrintProgress(const QString& caption, QWidget* parent = nullptr);
    void setCaption(const QString& caption) { setWindowTitle(caption); }
};

inline constexpr int kProgressWidth = 300;
inline constexpr int kProgressHeight = 32;

}  // namespace plexon::print
