/*
 * Shows the running version and, above it, a box for an available update. Two subscriptions feed
 * it, one for the app's own version and one for the update state; both store their value and call
 * zeige(), which derives all texts and visibilities anew from the two members. The links start
 * their work in m_scope: the changelog dialog, the demonstration or the download.
 */
#include "versions_fuss.h"

#include "changelog_dialog.h"
#include "core/providers/beobachten.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "features/update/data/aktualisierer.h"
#include "update_providers.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The primary blue at a fifth of its strength over the dark sidebar.
constexpr QRgb kastenGrund = 0x332D6CDF;

// Paints its own rounded background with no outline. The alpha of the colour, 0x33 or 51 of 255,
// lets the sidebar show through.
class UpdateKasten final : public QWidget
{
public:
    UpdateKasten() { setObjectName(QStringLiteral("update-verfuegbar")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(farbe::c(kastenGrund));
        p.drawRoundedRect(rect(), 6, 6);
    }
};

// Shared by the three links, so that they differ only in text, action, size and colour and are
// underlined at all times, not just under the pointer.
Verweis *fussVerweis(const QString &text, std::function<void()> aktion, qreal groesse, QRgb farbeText)
{
    auto *v = new Verweis(text, std::move(aktion), KnopfEnde::ohne, groesse);
    TextStil{thema::schrift(groesse), farbe::c(farbeText)}.wendeAn(v);
    v->setzeImmerUnterstrichen(true);
    return v;
}

} // namespace

VersionsFuss::VersionsFuss(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("versions-fuss"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(6);

    // The notice takes no more of the sidebar's height than its title and its two links: the
    // server's note is its tooltip, so that every area above stays in view.
    m_kasten = new UpdateKasten;
    auto *kasten = new QVBoxLayout(m_kasten);
    kasten->setContentsMargins(8, 6, 8, 6);
    kasten->setSpacing(2);
    m_titel = absatz(QString(), TextStil{thema::schrift(12, 600), farbe::c(farbe::aufDunkel)}, QStringLiteral("update-titel"));
    kasten->addWidget(m_titel);
    auto *verweise = new QWidget;
    // A flow layout, so that the second link moves to a new line when the sidebar is too narrow
    // for both.
    auto *zeile = new FliessLayout(10, 2, verweise);
    zeile->setContentsMargins(0, 0, 0, 0);
    auto *neu = fussVerweis(QStringLiteral("Was ist neu"), [this] { oeffneChangelog(); }, 12, farbe::inversPrimaer);
    neu->setObjectName(QStringLiteral("changelog-kasten"));
    zeile->addWidget(neu);
    // Starts without text or object name, since both depend on the server; zeige() sets them.
    m_installieren = fussVerweis(QString(), [this] { installiere(); }, 12, farbe::inversPrimaer);
    zeile->addWidget(m_installieren);
    kasten->addWidget(verweise);
    spalte->addSpacing(2);
    spalte->addWidget(m_kasten);

    m_version = fussVerweis(QString(), [this] { oeffneChangelog(); }, 12, farbe::seitenleisteFuss);
    m_version->setObjectName(QStringLiteral("changelog-version"));
    m_version->setToolTip(QStringLiteral("Was ist neu"));
    spalte->addWidget(m_version);

    beobachte(
        this, eigeneVersionProvider,
        [this](const AsyncValue<std::optional<AppVersion>> &eigene) {
            // While loading or after an error there is no value, which counts as an unknown
            // version.
            m_eigene = eigene.hasValue() ? eigene.value() : std::nullopt;
            zeige();
        },
        m_container);
    beobachte(
        this, updateControllerProvider,
        [this](const UpdateStand &stand) {
            m_stand = stand;
            zeige();
        },
        m_container);
}

void VersionsFuss::zeige()
{
    // The version in the update state comes first. The separately read one fills the gap until a
    // check has put it there, so the version can show before the server answers.
    const std::optional<AppVersion> eigene = m_stand.eigene ? m_stand.eigene : m_eigene;
    // The server's current version counts only at stage `verfuegbar`; at any other stage `neuer`
    // is empty and the box depends on `demo` alone.
    const std::optional<AppVersion> neuer =
        m_stand.stufe() == UpdateStufe::verfuegbar ? m_stand.info.aktuell : std::nullopt;
    const bool demo = m_stand.info.demo;

    m_kasten->setVisible(neuer || demo);
    // If a newer version exists on a demonstration server, the title names that version while the
    // link below still leads to the demonstration.
    m_titel->setText(neuer ? QStringLiteral("Update verfügbar (") + neuer->kurz() + QLatin1Char(')')
                           : QStringLiteral("Update verfügbar (Vorführung)"));
    m_kasten->setToolTip(m_stand.info.hinweis);
    m_installieren->setzeText(demo ? QStringLiteral("Aktualisieren") : QStringLiteral("Herunterladen"));
    m_installieren->setObjectName(demo ? QStringLiteral("update-knopf-demo") : QStringLiteral("update-knopf"));
    // Without a download the link would have nothing to fetch, so it is hidden; the demonstration
    // needs none.
    m_installieren->setVisible(demo || !m_stand.download.isEmpty());

    if (eigene) {
        QString text = QStringLiteral("Version ") + eigene->kurz();
        // Build 57 of version 1.4 reads "Version 1.4 (57)"; a build number of 0 adds no bracket.
        if (eigene->build() > 0)
            text += QStringLiteral(" (%1)").arg(eigene->build());
        m_version->setzeText(text);
    }
    m_version->setVisible(eigene.has_value());
}

void VersionsFuss::installiere()
{
    // Tested before the download, so a demonstration server never starts one from here, even if
    // its state names a download.
    if (m_stand.info.demo) {
        m_scope.starte([this]() -> QCoro::Task<> { co_await changelog_dialog::zeigeVorfuehrung(this); });
        return;
    }
    // A copy, because m_stand is overwritten by the next delivered state while the task may still
    // be running.
    const UpdateStand stand = m_stand;
    const auto aktualisierer = m_container.read(aktualisiererProvider);
    m_scope.starte([aktualisierer, stand]() -> QCoro::Task<> { co_await aktualisierer->holen(stand); },
                   QStringLiteral("Update nicht geholt"));
}

void VersionsFuss::oeffneChangelog()
{
    m_scope.starte([this]() -> QCoro::Task<> { co_await changelog_dialog::zeigeChangelog(this); });
}

} // namespace quorvel
