// The floor of the program's start: a bare Qt window with a line of text, shown and painted.
// Reports its resident memory once the window is painted, and ends.
#include "messung.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace {

class Beobachter final : public QObject
{
public:
    explicit Beobachter(QWidget *ziel) : m_ziel(ziel) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_ziel && e->type() == QEvent::Paint)
            QTimer::singleShot(0, [] { quorvel::bench::meldeUndEnde(); });
        return false;
    }

private:
    QWidget *m_ziel;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication anwendung(argc, argv);
    QMainWindow fenster;
    auto *text = new QLabel(QStringLiteral("Anmelden"));
    text->setAlignment(Qt::AlignCenter);
    fenster.setCentralWidget(text);
    Beobachter beobachter(text);
    text->installEventFilter(&beobachter);
    fenster.showMaximized();
    return anwendung.exec();
}
