/*
 * Supplies the small parts that document pages share: a coloured status badge, a PDF button, a
 * number with its note, and a test for web addresses. The button keeps no loading state of its
 * own. It asks the page's Laeufe by document id, starts downloads there, and redraws itself when
 * that object signals a change for its id. A replaced button therefore shows a running download
 * correctly from the start.
 */
#include "beleg_teile.h"

#include "core/async/taskscope.h"
#include "core/ui/farben.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/belege_aktion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace quorvel::belege {

namespace {

// Starts from the neutral colours and overrides them for known codes, so an unknown status, or
// "versendet" without hervorheben, stays neutral.
FlaechenMarke::Aussehen aussehenFuer(const QString &status, bool hervorheben)
{
    QColor grund = farbe::c(farbe::flaecheHoch);
    QColor text = farbe::c(farbe::textSekundaer);
    if (status == QLatin1String("bezahlt")) {
        grund = QColor::fromRgb(0xFFDFF3E4);
        text = QColor::fromRgb(0xFF1E6B34);
    } else if (status == QLatin1String("storniert")) {
        grund = QColor::fromRgb(0xFFFBE2E2);
        text = QColor::fromRgb(0xFFA32020);
    } else if (status == QLatin1String("versendet") && hervorheben) {
        grund = QColor::fromRgb(0xFFE1ECFA);
        text = QColor::fromRgb(0xFF1F4F8F);
    }
    return {.schrift = thema::schrift(11.5, 500), .innenH = 7, .innenV = 2, .radius = 8, .fuellung = grund,
            .textFarbe = text};
}

} // namespace

// The colours follow the status code and not the label, so a reworded text leaves them unchanged.
StatusMarke::StatusMarke(const QString &status, const QString &text, bool versendetHervorheben, QWidget *parent)
    : FlaechenMarke(text.isEmpty() ? status : text, aussehenFuer(status, versendetHervorheben), parent)
{
    setObjectName(QStringLiteral("beleg-status"));
}

// The page must be the parent: PdfKnopf gets it back through parent() to show messages on it.
Laeufe *pdfLaeufe(QWidget *seite)
{
    return new Laeufe(QStringLiteral("PDF öffnen"), seite);
}

PdfKnopf::PdfKnopf(qint64 id, QString dateiname, Laeufe &laeufe, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_id(id), m_dateiname(std::move(dateiname)), m_laeufe(laeufe), m_container(container)
{
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    m_knopf = new Knopf({.text = QStringLiteral("PDF"), .klein = true});
    m_knopf->setObjectName(QStringLiteral("beleg-pdf-%1").arg(id));
    zeile->addWidget(m_knopf);
    // The signal covers the downloads of all buttons, hence the comparison of keys. With this as
    // context, Qt drops the connection when the button is destroyed.
    connect(&m_laeufe, &Laeufe::geaendert, this, [this](const QString &schluessel) {
        if (schluessel == QString::number(m_id))
            zeigeZustand();
    });
    zeigeZustand();
}

void PdfKnopf::zeigeZustand()
{
    if (m_laeufe.laeuft(QString::number(m_id))) {
        m_knopf->setzeAktion({});
        return;
    }
    m_knopf->setzeAktion([this] {
        const auto repository = m_container.read(belegRepositoryProvider);
        const qint64 id = m_id;
        const belege_aktion::ByteLader laden = [repository, id] { return repository->pdf(id); };
        // Messages go to the page, which outlives this button.
        auto *seite = qobject_cast<QWidget *>(m_laeufe.parent());
        const QString name = m_dateiname;
        // The task captures copies and the page, but not this, since a refresh may delete the
        // button while the download runs.
        m_laeufe.starte(QString::number(id), [seite, laden, name] {
            return belege_aktion::dateiLadenUndOeffnen(seite, laden, name);
        });
    });
}

QWidget *nummerMitVermerk(qint64 id, const QString &nummer, const std::optional<QString> &vermerk, QColor farbe)
{
    QList<QWidget *> teile{textLabel(nummer, Schrift::nummer(farbe))};
    // A missing note and an empty one are treated alike: no second label.
    if (vermerk && !vermerk->isEmpty()) {
        auto *v = textLabel(*vermerk, Schrift::klein());
        v->setObjectName(QStringLiteral("beleg-vermerk-%1").arg(id));
        teile.append(v);
    }
    return untereinander(teile, 2);
}

bool istWebAdresse(const QString &adresse)
{
    return adresse.startsWith(QLatin1String("https://")) || adresse.startsWith(QLatin1String("http://"));
}

} // namespace quorvel::belege
