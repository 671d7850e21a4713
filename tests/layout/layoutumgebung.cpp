#include "layoutumgebung.h"

#include "shell/seitenleiste.h"
#include "features/update/presentation/update_providers.h"
#include "features/update/presentation/updatecontroller.h"
#include "support/demo/demorouten.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QDir>
#include <QHash>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace quorvel::test {

namespace {

QString groesseText(QSize g)
{
    return QStringLiteral("%1×%2").arg(g.width()).arg(g.height());
}

} // namespace

LayoutUmgebung::LayoutUmgebung() : sitzung(server, container)
{
    richteDemoEin(server);
    if (!sitzung.meldeAn(demoNutzerJson()))
        qFatal("Die Demo-Anmeldung gelang nicht");
    // The demo server offers a newer version: the sidebar's foot shows its notice.
    test::warteAuf(container.read(updateControllerProvider.notifier()).pruefen());
    m_shell = std::make_unique<Shell>(nullptr, container);
    m_shell->resize(gross);
    m_shell->show();
    if (!QTest::qWaitForWindowExposed(m_shell.get()))
        qFatal("Das Fenster erscheint nicht");
    warteBisRuhig();
}

LayoutUmgebung::~LayoutUmgebung()
{
    m_shell.reset();
    // Whatever the pages left to the event loop goes before the server and the session.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

NavigationController &LayoutUmgebung::nav()
{
    return container.read(navigationProvider.notifier());
}

void LayoutUmgebung::warteBisRuhig()
{
    if (!test::warteBisRuhig(server, m_shell.get()))
        qWarning("Die Seite kommt nicht zur Ruhe (ein Ladekreis dreht sich, oder sie fragt immer weiter)");
}

QWidget *LayoutUmgebung::warteAuf(const QString &schluessel)
{
    QWidget *w = nullptr;
    warteBis([&] { return (w = finde(schluessel)) != nullptr; });
    return w;
}

void LayoutUmgebung::zeigeTeil(const QString &schluessel)
{
    QWidget *teil = warteAuf(schluessel);
    if (!teil)
        return;
    for (QWidget *v = teil->parentWidget(); v; v = v->parentWidget()) {
        // Down to it, as a person scrolls; sideways the page stays where it stood.
        if (auto *roll = qobject_cast<QScrollArea *>(v); roll && roll->widget()) {
            roll->verticalScrollBar()->setValue(teil->mapTo(roll->widget(), QPoint(0, 0)).y());
            break;
        }
    }
    QCoreApplication::processEvents();
}

void LayoutUmgebung::setzeGroesse(QSize groesse)
{
    m_shell->resize(groesse);
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

QString LayoutUmgebung::bild(QWidget *w, const QString &name)
{
    QString ordner = qEnvironmentVariable("QUORVEL_TEST_AUSGABE");
    if (ordner.isEmpty())
        ordner = QDir::current().filePath(QStringLiteral("test-bilder"));
    ordner = QDir(ordner).filePath(QStringLiteral("layout"));
    QDir().mkpath(ordner);
    const QString pfad = QDir(ordner).filePath(name + QStringLiteral(".png"));
    QPixmap bild = m_shell->grab();
    if (w != m_shell.get()) {
        // A dialog centred over the window, as on a screen large enough for both.
        QPainter p(&bild);
        const QPixmap oben = w->grab();
        p.drawPixmap((bild.width() - oben.width()) / 2, (bild.height() - oben.height()) / 2, oben);
    }
    bild.save(pfad);
    return pfad;
}

QStringList LayoutUmgebung::pruefeFenster(QSize groesse) const
{
    QStringList befunde;
    // A page whose content does not fit and does not scroll makes the window grow past the screen.
    if (m_shell->size() != groesse)
        befunde.append(QStringLiteral("das Fenster wächst auf %1").arg(groesseText(m_shell->size())));
    // Every area stands in view at the laptop's height; lower, the list scrolls, and the area shown
    // stays in view.
    for (BereichEintrag *eintrag : m_shell->seitenleiste()->findChildren<BereichEintrag *>()) {
        if (eintrag->isVisible() && (groesse == gross || eintrag->aktiv()) && !ganzZuSehen(eintrag))
            befunde.append(widgetName(eintrag) + QStringLiteral(": nicht ganz zu sehen"));
    }
    return befunde;
}

QStringList LayoutUmgebung::pruefe(const QString &name, const LayoutRegeln &regeln, const std::function<void()> &danach)
{
    QStringList alle;
    warteBisRuhig();
    for (const QSize groesse : {gross, klein}) {
        setzeGroesse(groesse);
        if (danach)
            danach();
        warteBisRuhig();
        // Also in the narrow window a table's columns give way rather than scroll sideways.
        QStringList befunde = pruefeLayout(m_shell.get(), regeln);
        befunde += pruefeFenster(groesse);
        for (const QString &b : std::as_const(befunde))
            alle.append(name + u' ' + groesseText(groesse) + QStringLiteral(": ") + b);
        bild(m_shell.get(), name + u'-' + QString::number(groesse.width()));
    }
    server.leereLog();
    return alle;
}

QStringList LayoutUmgebung::pruefeDialog(const QString &name, const std::function<void()> &oeffne, const QString &schluessel)
{
    QStringList alle;
    for (const QSize groesse : {gross, klein}) {
        setzeGroesse(groesse);
        warteBisRuhig();
        oeffne();
        QDialog *dialog = findeDialog(schluessel, 10000);
        if (!dialog) {
            alle.append(name + u' ' + groesseText(groesse) + QStringLiteral(": der Dialog öffnet sich nicht"));
            continue;
        }
        warteBisRuhig();
        for (const QString &b : pruefeLayout(dialog))
            alle.append(name + u' ' + groesseText(groesse) + QStringLiteral(": ") + b);
        bild(dialog, name + u'-' + QString::number(groesse.width()));
        dialog->reject();
        warteBis([&] { return !findeDialog(schluessel, 0); });
    }
    server.leereLog();
    return alle;
}

const char *offenerFehler(const char *seite)
{
    // Pages whose layout does not hold yet, with what is wrong.
    static const QHash<QByteArray, const char *> offen{
    };
    return seite ? offen.value(QByteArray(seite), nullptr) : nullptr;
}

QByteArray befundText(const QStringList &befunde)
{
    // Every finding on a line of its own (QtTest cuts long messages); the failure counts them.
    for (const QString &b : befunde)
        qInfo().noquote() << "Befund:" << b;
    return QStringLiteral("%1 Befunde, der erste: %2").arg(befunde.size()).arg(befunde.value(0)).toUtf8();
}

} // namespace quorvel::test
