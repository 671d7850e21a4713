#include "bausteine.h"

#include "core/async/taskscope.h"
#include "core/datei_waehlen.h"
#include "core/ui/dialog.h"
#include "core/ui/farben.h"
#include "core/ui/ladekreis.h"
#include "core/ui/schrift.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStringList>

#include <memory>

namespace quorvel::kosten::bausteine {

namespace {

constexpr int sperrKreisGroesse = 22;
constexpr qreal sperrKreisStrich = 2.5;
constexpr int sperrKreisAbstand = 16;

} // namespace

QCoro::Task<> dateiAnsehen(QWidget *kontext, std::function<QCoro::Task<QByteArray>()> laden, QString name)
{
    co_await aktion::dateiLadenUndOeffnen(kontext, std::move(laden), std::move(name));
}

void zeigeMeldungen(QWidget *kontext, const QList<Meldung> &meldungen)
{
    if (meldungen.isEmpty())
        return;
    QStringList zeilen;
    for (const Meldung &m : meldungen)
        zeilen.append(m.text);
    aktion::melde(kontext, zeilen.join(u'\n'));
}

QCoro::Task<std::optional<QString>> belegWaehlen()
{
    // The panel on Linux tells upper from lower case in the extensions.
    const QStringList endungen{QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("jpg"),
                               QStringLiteral("jpeg"), QStringLiteral("PDF"), QStringLiteral("PNG"),
                               QStringLiteral("JPG"), QStringLiteral("JPEG")};
    std::optional<QString> pfad = co_await datei_waehlen::dateiWaehlen(QStringLiteral("PDF oder Bild"), endungen);
    co_return pfad;
}

SperrDialog::SperrDialog(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sperre-dialog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(text);
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(24, 20, 24, 20);
    zeile->setSpacing(sperrKreisAbstand);
    auto *kreis = new Ladekreis(sperrKreisGroesse);
    kreis->setzeStrich(sperrKreisStrich);
    zeile->addWidget(kreis);
    auto *beschriftung = textLabel(text, Schrift::text());
    beschriftung->setObjectName(QStringLiteral("sperre-text"));
    zeile->addWidget(beschriftung, 1);
}

void SperrDialog::schliesse()
{
    if (m_schliesst)
        return;
    m_schliesst = true;
    done(QDialog::Accepted);
    deleteLater();
}

void SperrDialog::keyPressEvent(QKeyEvent *e)
{
    // Nothing closes it but the end of the write.
    e->accept();
}

void SperrDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), farbe::c(farbe::flaeche));
    p.setPen(QPen(farbe::c(farbe::rand), 1));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

namespace detail {

namespace {

// Shows the dialog until it is closed; the wait belongs to the dialog.
QCoro::Task<> zeigeSperreBisZu(QPointer<SperrDialog> dialog)
{
    if (!dialog)
        co_return;
    co_await zeigeDialog(dialog, KlickDaneben::bleibt);
}

} // namespace

Sperre::Sperre(QWidget *kontext, const QString &text)
{
    QWidget *fenster = kontext ? kontext->window() : nullptr;
    if (!fenster)
        return;
    m_dialog = new SperrDialog(text, fenster);
    auto *scope = new TaskScope(QStringLiteral("Sperrdialog"));
    QObject::connect(m_dialog, &QObject::destroyed, [scope] { delete scope; });
    const QPointer<SperrDialog> dialog = m_dialog;
    scope->starte([dialog] { return zeigeSperreBisZu(dialog); });
}

Sperre::~Sperre()
{
    if (m_dialog)
        m_dialog->schliesse();
}

} // namespace detail

} // namespace quorvel::kosten::bausteine
