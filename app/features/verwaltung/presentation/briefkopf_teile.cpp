/*
 * Implements the button that opens a sample document, the list cell that shows the state of sheet
 * 1, and a helper for file names. A click runs oeffne in the button's own task scope; it loads the
 * PDF through ladeUndOeffne and passes it to the system. The cell is filled once in its
 * constructor and does not follow later changes of the letterhead.
 */
#include "briefkopf_teile.h"

#include "briefkopf_bilder.h"
#include "verwaltung_providers.h"
#include "verwaltung_teile.h"

#include "core/datei_oeffnen.h"
#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/tabellenzeile.h"

#include <QHBoxLayout>
#include <QRegularExpression>

#include <memory>

namespace quorvel {

namespace {

constexpr int zellenBildBreite = 48;

// Takes the repository as a shared pointer by value, so it stays alive across both awaits whatever
// happens to the caller's copy. A failed download leaves as an exception, a failed opening as
// false.
QCoro::Task<bool> ladeUndOeffne(std::shared_ptr<VerwaltungRepository> repository, qint64 id)
{
    QByteArray pdf = co_await repository->muster(id);
    const bool offen = co_await datei_oeffnen::dateiOeffnen(std::move(pdf), QStringLiteral("Musterbeleg.pdf"));
    co_return offen;
}

} // namespace

MusterKnopf::MusterKnopf(qint64 id, const QString &text, bool klein, QWidget *parent, ProviderContainer &container)
    : Knopf({.text = text, .klein = klein}, parent), m_container(container), m_id(id)
{
    setObjectName(QStringLiteral("muster-knopf"));
    setzeAktion([this] { m_scope.starte([this] { return oeffne(); }); });
}

QCoro::Task<> MusterKnopf::oeffne()
{
    if (m_arbeitet)
        co_return;
    // The flag is set before the first await, so a second start that arrives meanwhile returns at
    // once. Taking the action away disables the button; it is put back below once the load has
    // ended.
    m_arbeitet = true;
    setzeAktion({});
    const auto repository = m_container.read(verwaltungRepositoryProvider);
    const std::optional<bool> offen = co_await aktion::mitFehleranzeige(this, ladeUndOeffne(repository, m_id));
    m_arbeitet = false;
    setzeAktion([this] { m_scope.starte([this] { return oeffne(); }); });
    // An empty result gets no message here, since mitFehleranzeige deals with errors; only a load
    // that worked but whose file did not open, a false, is reported.
    if (offen && !*offen)
        aktion::melde(this, QStringLiteral("Der Musterbeleg liess sich nicht öffnen."));
}

BogenZelle::BogenZelle(const Briefkopf &b, QWidget *parent, ProviderContainer &container) : QWidget(parent)
{
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    const std::optional<Briefbogen> bogen = b.bogen(1);
    const auto setze = [this, zeile](const QString &fall, QWidget *w) {
        setObjectName(QStringLiteral("bogen-zelle-") + fall);
        zeile->addWidget(w);
        zeile->addStretch(1);
    };
    // The order decides: with its own paper switched off the cell says so, even if a converted
    // sheet with a preview exists.
    if (b.kenntSchalter() && !b.eigenesBriefpapier()) {
        setze(QStringLiteral("selbst"), new Zelle({.text = QStringLiteral("druckt selbst"), .klein = true}));
    } else if (b.id && bogen && bogen->status == QLatin1String("fertig") && bogen->vorschau) {
        auto *bild = new BogenBild(*b.id, 1, 0, zellenBildBreite, nullptr, container);
        bild->setzeRahmen(0);
        bild->setAccessibleName(QStringLiteral("Briefpapier, Seite 1: ") + b.name());
        setze(QStringLiteral("vorschau"), bild);
    } else if (bogen && bogen->status == QLatin1String("wartet")) {
        setze(QStringLiteral("wartet"), new ListenMarke(QStringLiteral("wird umgerechnet")));
    } else if (bogen && bogen->status == QLatin1String("fehler")) {
        setze(QStringLiteral("fehler"),
              new ListenMarke(QStringLiteral("Umrechnung fehlgeschlagen"), farbe::c(farbe::fehlerContainer)));
    } else {
        // Takes what the cases above left over. A sheet with status "fertig" but without a preview
        // becomes "ohne-vorschau", a letterhead without sheet 1 becomes "ohne".
        setze(bogen ? QStringLiteral("ohne-vorschau") : QStringLiteral("ohne"),
              new Zelle({.text = bogen ? QStringLiteral("keine Vorschau") : QStringLiteral("kein Bogen"), .klein = true}));
    }
}

namespace briefkopf_teile {

QString dateiname(const QString &pfad)
{
    // Both separators count on every platform: "C:\Bilder\logo.png" and "/home/logo.png" both give
    // "logo.png". The split keeps empty parts, so last() has an element even for an empty path,
    // and a path ending in a separator gives an empty name.
    static const QRegularExpression trenner(QStringLiteral("[/\\\\]"));
    return pfad.split(trenner).last();
}

} // namespace briefkopf_teile

} // namespace quorvel
