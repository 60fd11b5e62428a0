#pragma once
// While an object of this class exists, every mouse-wheel turn of the application becomes an
// Up (wheel away from the user) or Down key press given to the widget with the focus, instead
// of scrolling what lies under the pointer.
#include <QObject>

namespace plexon::ui {

class WheelAsArrowKeys : public QObject {
    Q_OBJECT
public:
    explicit WheelAsArrowKeys(QObject* parent = nullptr);
    ~WheelAsArrowKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace plexon::ui
