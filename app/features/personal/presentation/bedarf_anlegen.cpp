#include "bedarf_anlegen.h"

#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schalterchip.h"
#include "core/ui/schrift.h"
#include "features/personal/presentation/personal_providers.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/stammdaten/presentation/gewerk_providers.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

constexpr int aufgabeBreite = 320;
constexpr int gewerkBreite = 220;

} // namespace

BedarfAnlegen::BedarfAnlegen(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("bedarf-anlegen-zeile"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);

    auto *reihe = new QHBoxLayout;
    reihe->setSpacing(10);
    m_aufgabe = new Feld({.label = QStringLiteral("Aufgabe"),
                          .platzhalter = QStringLiteral("z.B. Operating Selvaro"),
                          .mitAbstand = false,
                          .onSubmitted = [this](const QString &) {
                              if (!m_beschaeftigt)
                                  _anlegen();
                          }});
    m_aufgabe->setObjectName(QStringLiteral("bedarf-aufgabe"));
    m_aufgabe->setFixedWidth(aufgabeBreite);
    reihe->addWidget(m_aufgabe, 0, Qt::AlignBottom);
    m_gewerk = new AuswahlFeld({.label = QStringLiteral("Gewerk"),
                                .optionen = {{QString(), QStringLiteral("– keins –")}}});
    m_gewerk->setObjectName(QStringLiteral("bedarf-gewerk"));
    m_gewerk->setFixedWidth(gewerkBreite);
    reihe->addWidget(m_gewerk, 0, Qt::AlignBottom);
    m_knopf = new Knopf({.text = QStringLiteral("Bedarf anlegen"), .onPressed = [this] { _anlegen(); },
                         .art = KnopfArt::primaer});
    m_knopf->setObjectName(QStringLiteral("bedarf-anlegen"));
    reihe->addWidget(m_knopf, 0, Qt::AlignBottom);
    reihe->addStretch(1);
    spalte->addLayout(reihe);

    m_wann = new QWidget;
    auto *wann = new QVBoxLayout(m_wann);
    wann->setContentsMargins(0, 0, 0, 0);
    wann->setSpacing(6);
    wann->addWidget(textLabel(QStringLiteral("Wann (optional)"), Schrift::klein()));
    auto *chips = new QWidget;
    m_chips = new FliessLayout(6, 6, chips);
    m_chips->setContentsMargins(0, 0, 0, 0);
    wann->addWidget(chips);
    m_wann->hide();
    spalte->addWidget(m_wann);

    beobachte(this, gewerkeProvider, [this](const AsyncValue<QList<Gewerk>> &wert) {
        if (!wert.hasValue())
            return;
        QList<Gewerk> gewerke = wert.value();
        std::stable_sort(gewerke.begin(), gewerke.end(),
                         [](const Gewerk &a, const Gewerk &b) { return a.name < b.name; });
        QList<AuswahlOption> optionen{{QString(), QStringLiteral("– keins –")}};
        for (const Gewerk &g : gewerke)
            optionen.append({QString::number(g.id), g.name});
        m_gewerk->setzeOptionen(optionen);
    }, m_container);
}

void BedarfAnlegen::setzeZeitplan(const QList<ZeitplanWahl> &eintraege)
{
    m_zeitplan = eintraege;
    // A key whose entry left the schedule is no longer shown, so it must not go out unseen.
    QStringList noch;
    for (const QString &schluessel : std::as_const(m_gewaehlt)) {
        for (const ZeitplanWahl &e : eintraege) {
            if (e.first == schluessel) {
                noch.append(schluessel);
                break;
            }
        }
    }
    m_gewaehlt = noch;
    zeigeChips();
}

void BedarfAnlegen::zeigeChips()
{
    leereLayout(m_chips);
    for (const auto &[schluessel, label] : std::as_const(m_zeitplan)) {
        auto *chip = new SchalterChip(label, m_gewaehlt.contains(schluessel), [this, s = schluessel] { waehle(s); });
        chip->setObjectName(QStringLiteral("bedarf-wann-") + schluessel);
        chip->setEnabled(!m_beschaeftigt);
        m_chips->addWidget(chip);
    }
    m_wann->setVisible(!m_zeitplan.isEmpty());
}

void BedarfAnlegen::waehle(const QString &schluessel)
{
    if (m_beschaeftigt)
        return;
    if (!m_gewaehlt.removeOne(schluessel))
        m_gewaehlt.append(schluessel);
    for (SchalterChip *chip : m_wann->findChildren<SchalterChip *>()) {
        if (chip->objectName() == QStringLiteral("bedarf-wann-") + schluessel)
            chip->setzeAn(m_gewaehlt.contains(schluessel));
    }
}

void BedarfAnlegen::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    m_knopf->setEnabled(!beschaeftigt);
    for (SchalterChip *chip : m_wann->findChildren<SchalterChip *>())
        chip->setEnabled(!beschaeftigt);
}

void BedarfAnlegen::_anlegen()
{
    const QString titel = m_aufgabe->text().trimmed();
    if (titel.isEmpty()) {
        aktion::melde(this, QStringLiteral("Bitte eine Bezeichnung eingeben, etwa «Operating Selvaro»."));
        return;
    }
    std::optional<qint64> gewerk;
    if (!m_gewerk->wert().isEmpty())
        gewerk = m_gewerk->wert().toLongLong();
    setzeBeschaeftigt(true);
    m_scope.starte([this, titel, gewerk, bezug = m_gewaehlt] { return anlegenLauf(titel, gewerk, bezug); });
}

QCoro::Task<> BedarfAnlegen::anlegenLauf(QString titel, std::optional<qint64> gewerk, QStringList bezug)
{
    const auto repository = m_container.read(personalRepositoryProvider);
    auto anlegen = repository->create(m_projektId, titel, gewerk, bezug);
    const std::optional<Bedarf> neu = co_await aktion::mitFehleranzeige(this, std::move(anlegen));
    if (!neu) {
        setzeBeschaeftigt(false);
        co_return;
    }
    // The demand exists: the row lets go of its input at once, so that a second press cannot
    // make a second one, whatever the binding below does.
    m_aufgabe->setzeText(QString());
    m_gewaehlt.clear();
    zeigeChips();
    if (!bezug.isEmpty() && neu->bezug.isEmpty()) {
        // A failure shows its own message; the binding can be made on the demand's page.
        auto binden = repository->saveRefs(neu->id, bezug);
        (void)co_await aktion::mitFehleranzeige(this, std::move(binden));
    }
    setzeBeschaeftigt(false);
    m_container.invalidate(personalListProvider(m_projektId));
    m_container.invalidate(positionenProvider(m_projektId));
    m_container.read(navigationProvider.notifier()).zeigeBedarf(neu->id, m_projektId);
}

} // namespace quorvel
