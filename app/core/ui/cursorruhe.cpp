#include "cursorruhe.h"

#include "core/async/uhr.h"

#include <QApplication>
#include <QEvent>

#include <memory>

namespace quorvel::cursorruhe {

namespace {

// Watches every event for the user's input; the blinking itself is Qt's, which follows the
// application's flash time in every field at once.
class Cursorruhe final : public QObject
{
public:
    explicit Cursorruhe(QObject *parent) : QObject(parent)
    {
        qApp->installEventFilter(this);
        stelle();
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::InputMethod:
            eingabe();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void eingabe()
    {
        // A flash time set meanwhile by someone else stays.
        if (m_blinkzeit > 0 && QApplication::cursorFlashTime() == 0)
            QApplication::setCursorFlashTime(m_blinkzeit);
        m_blinkzeit = 0;
        stelle();
    }

    void stelle()
    {
        m_wecker = Uhr::aktuell().wecke(ruheNachMs, [this] { ruhe(); });
    }

    void ruhe()
    {
        const int blinkzeit = QApplication::cursorFlashTime();
        if (blinkzeit <= 0)
            return;
        m_blinkzeit = blinkzeit;
        QApplication::setCursorFlashTime(0);
    }

    std::unique_ptr<Wecker> m_wecker;
    int m_blinkzeit = 0; // while the cursor rests: the flash time to return to
};

} // namespace

void installiere()
{
    static Cursorruhe *ruhe = nullptr;
    if (!ruhe)
        ruhe = new Cursorruhe(qApp);
}

} // namespace quorvel::cursorruhe
