#pragma once
// A small window that tells where a long piece of work is: dialog border, client area 300 by 32,
// centred on the screen, the progress in its caption. While it is shown the other windows of the
// program take no input, so the user cannot start another action; `step` lets it repaint.
#include <QDialog>
#include <QElapsedTimer>

namespace plexon::ui {

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(const QString& caption, QWidget* parent = nullptr);

    // Sets the caption and processes pending events. Input to the other windows is refused
    // while this one is shown; Escape and closing do not end it.
    void step(const QString& caption);
    // Whether a step now would be seen: false until kStepInterval has passed since the last
    // one, so callers need not build a caption for every row of a fast walk.
    bool due() const { return !sinceStep_.isValid() || sinceStep_.elapsed() >= kStepIntervalMs; }

    static constexpr int kWidth = 300;
    static constexpr int kHeight = 32;
    static constexpr int kStepIntervalMs = 40;

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    QElapsedTimer sinceStep_;
};

}  // namespace plexon::ui
