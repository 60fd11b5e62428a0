#pragma once
// Catches what the program hands to the desktop to open (web addresses, files) for as long as it
// lives, so that a test launches no browser and can read what would have opened.
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace plexon::test {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(QStringList schemes = {"http", "https", "file", "mailto"});
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url);

private:
    QStringList schemes_;
};

}  // namespace plexon::test
