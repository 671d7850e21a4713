/*
 * Builds the sidebar's widgets once and afterwards only shows, hides, marks or relabels them as
 * provider states arrive. The offered areas and the navigation state drive the list; the session
 * and the stored server address drive the foot. A click runs the other way: the entry calls
 * waehle(), which asks the leave guard and then tells the navigation controller. The mark moves
 * only when the new navigation state comes back through the observer, so a refused move leaves the
 * old entry marked.
 */
#include "seitenleiste.h"

#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"

#include "core/providers/beobachten.h"
#include "core/server_adresse.h"
#include "core/storage/storage_providers.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/quorvelzeichen.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilentext.h"
#include "features/auth/presentation/abmelden.h"
#include "features/auth/presentation/absender_dialog.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/auth/presentation/geraete_dialog.h"
#include "features/auth/presentation/passwort_aendern_dialog.h"
#include "features/update/presentation/versions_fuss.h"
#include "features/verwaltung/models/rollen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel {

// Walks the table of areas, so the result keeps the table's order. Every right is watched rather
// than read, which makes the list follow a change of rights without a new sign-in.
const Provider<QList<Bereich>> sichtbareBereicheProvider{QStringLiteral("sichtbareBereiche"), [](Ref &ref) {
    QList<Bereich> liste;
    for (const BereichDaten &d : bereiche) {
        if (!ref.watch(darfProvider(d.recht.toString())))
            continue;
        // Areas that only newer servers offer.
        if ((d.bereich == Bereich::netz || d.bereich == Bereich::lieferanten || d.bereich == Bereich::venues)
            && !ref.watch(serverKenntProvider(d.recht.toString())))
            continue;
        liste.append(d.bereich);
    }
    return liste;
}};

namespace {

// The host of the stored server address with a port other than 443, for the foot; read anew
// whenever a foot appears.
const FutureProvider<QString> seitenleisteServerProvider{
    QStringLiteral("seitenleisteServer"),
    [](Ref ref) -> QCoro::Task<QString> {
        // Watched before the first co_await, so the dependency is known before the coroutine
        // suspends. The Ref comes by value and therefore lives in the coroutine's own frame.
        const auto speicher = ref.watch(serverSpeicherProvider);
        const QString adresse = co_await speicher->lesen();
        co_return serverOhneSchema(adresse);
    },
    {.autoDispose = true, .retry = false}};

void zeichneSeitenleistenLinie(QPainter &p, int y, int breite)
{
    p.fillRect(QRect(0, y, breite, 1), farbe::c(farbe::seitenleisteLinie));
}

} // namespace

// ---------------------------------------------------------------- entries

BereichEintrag::BereichEintrag(Bereich bereich, std::function<void()> onKlick, QWidget *parent)
    : Klickflaeche(std::move(onKlick), QAccessible::Button, parent), m_bereich(bereich)
{
    setObjectName(QStringLiteral("seitenleiste-") + bereichSchluessel(bereich));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    // The fixed vertical policy makes the height from sizeHint() binding; the width comes from the
    // list's layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Indented areas are one point size smaller, the active one is heavier. The weight changes the
// text's width, so paintEvent() has to measure with this same font before it elides.
QFont BereichEintrag::schrift() const
{
    if (aktiv())
        return thema::schrift(bereichDaten(m_bereich).eingerueckt ? 12.5 : 13.5, 500);
    return thema::schrift(bereichDaten(m_bereich).eingerueckt ? 12.5 : 13.5);
}

// Measured with the larger font for indented entries too, so all rows are equally high: a line of
// 17 px gives 27. The width of 0 keeps a long label from widening the list; paintEvent() shortens
// it instead.
QSize BereichEintrag::sizeHint() const
{
    // 5 above and below the line: every area stands in view at a laptop's 900 px, with the foot.
    const QFontMetrics fm(thema::schrift(13.5));
    return {0, fm.height() + 10};
}

void BereichEintrag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool eingerueckt = bereichDaten(m_bereich).eingerueckt;
    // The active entry takes no hover look, so its primary colour stays under the mouse.
    const bool hover = !aktiv() && hervorgehoben();
    if (aktiv() || hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(farbe::c(aktiv() ? farbe::primaer : farbe::seitenleisteHover));
        p.drawRoundedRect(rect(), 6, 6);
    }
    const QRgb textFarbe = aktiv() || hover ? farbe::aufPrimaer
        : eingerueckt                       ? farbe::seitenleisteTextEingerueckt
                                            : farbe::seitenleisteText;
    p.setPen(farbe::c(textFarbe));
    p.setFont(schrift());
    // In the 184 px column the list's margins of 8 leave an entry 168 px while no scroll bar takes
    // space: 153 px of text from x = 9, or 142 px from x = 20 when indented.
    const int links = eingerueckt ? 20 : 9;
    const QRect raum = rect().adjusted(links, 0, -6, 0);
    // The extra pixel keeps a label that is at most one pixel too wide from being elided.
    const QString zeile = QFontMetrics(p.font()).elidedText(text(), Qt::ElideRight, raum.width() + 1);
    p.drawText(raum, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, zeile);
}

// ---------------------------------------------------------------- sidebar

Seitenleiste::Seitenleiste(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("seitenleiste"));
    setFixedWidth(breite);
    // Qt no longer clears the background before painting, so paintEvent() must fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setProperty("quorvelFlaeche", farbe::c(farbe::seitenleiste));

    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    auto *marke = new QWidget;
    marke->setObjectName(QStringLiteral("seitenleiste-marke"));
    marke->setFixedHeight(56);
    auto *markenZeile = new QHBoxLayout(marke);
    // The bottom margin of 1 keeps the content off the last pixel row of the 56 px brand, y = 55,
    // where the column's paintEvent() draws the separating line.
    markenZeile->setContentsMargins(16, 0, 16, 1);
    markenZeile->setSpacing(10);
    markenZeile->addWidget(new QuorvelZeichen(20));
    markenZeile->addWidget(textLabel(QStringLiteral("Quorvel"),
                                     TextStil{thema::schrift(13.5, 600), farbe::c(farbe::aufDunkel)}));
    markenZeile->addStretch(1);
    spalte->addWidget(marke);

    auto *bereich = new QScrollArea;
    m_liste = bereich;
    bereich->setObjectName(QStringLiteral("seitenleiste-liste"));
    bereich->setProperty("dunkel", true); // the theme's scroll bar for a dark ground
    bereich->setFrameShape(QFrame::NoFrame);
    bereich->setFocusPolicy(Qt::NoFocus); // the entries take the focus, not their frame
    bereich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bereich->setWidgetResizable(true);
    // Together with the same setting on the list below, this lets the column's own dark ground
    // show through.
    bereich->viewport()->setAutoFillBackground(false);
    auto *liste = new QWidget;
    auto *eintraege = new QVBoxLayout(liste);
    eintraege->setContentsMargins(8, 10, 8, 10);
    eintraege->setSpacing(1);
    for (const BereichDaten &d : bereiche) {
        // The heading goes in directly before this entry, so it stands above all administration
        // areas only while this one is the first of them in the table. It is also the only place
        // that sets m_verwaltung, which zeigeBereiche() uses without a check: the table must
        // contain this area.
        if (d.bereich == Bereich::benutzer) {
            QFont schrift = thema::schrift(10.5, 600);
            schrift.setLetterSpacing(QFont::AbsoluteSpacing, 0.735);
            m_verwaltung = textLabel(QStringLiteral("VERWALTUNG"),
                                     TextStil{schrift, farbe::c(farbe::seitenleisteUeberschrift)});
            m_verwaltung->setObjectName(QStringLiteral("seitenleiste-verwaltung"));
            m_verwaltung->setContentsMargins(9, 14, 0, 6);
            m_verwaltung->hide();
            eintraege->addWidget(m_verwaltung);
        }
        const Bereich b = d.bereich;
        auto *eintrag = new BereichEintrag(b, [this, b] { waehle(b); });
        // Hidden explicitly, so showing the sidebar does not reveal an entry before
        // zeigeBereiche() has allowed it.
        eintrag->hide();
        eintraege->addWidget(eintrag);
        // The map serves lookup only and is sorted by enum value; the order on screen comes from
        // the layout. The widgets belong to the list, not to the map.
        m_eintraege.emplace(b, eintrag);
    }
    eintraege->addStretch(1);
    bereich->setWidget(liste);
    liste->setAutoFillBackground(false); // setWidget turned it on
    bereich->viewport()->installEventFilter(this);
    spalte->addWidget(bereich, 1);

    m_fuss = new SeitenleistenFuss(nullptr, m_container);
    spalte->addWidget(m_fuss);

    // Bound after the widgets are built, because the callbacks use the heading, the entries and
    // the scroll area.
    beobachte(this, sichtbareBereicheProvider, [this](const QList<Bereich> &b) { zeigeBereiche(b); }, m_container);
    beobachte(
        this, navigationProvider,
        [this](const NavigationsStand &stand) { markiere(zielDaten(stand.aktuell).bereich); }, m_container);
}

BereichEintrag *Seitenleiste::eintrag(Bereich bereich) const
{
    const auto it = m_eintraege.find(bereich);
    return it == m_eintraege.end() ? nullptr : it->second;
}

// Visits every entry, not just the offered ones, so an area whose right is gone disappears again.
// One visible administration area is enough to show the heading; with none it goes too.
void Seitenleiste::zeigeBereiche(const QList<Bereich> &sichtbar)
{
    bool verwaltung = false;
    for (const auto &[b, eintrag] : m_eintraege) {
        const bool an = sichtbar.contains(b);
        eintrag->setVisible(an);
        verwaltung = verwaltung || (an && bereichDaten(b).verwaltung);
    }
    m_verwaltung->setVisible(verwaltung);
}

void Seitenleiste::markiere(Bereich bereich)
{
    for (const auto &[b, eintrag] : m_eintraege)
        eintrag->setzeAktiv(b == bereich);
    // Stored before zeigeAktiven(), and kept so that a later resize can scroll to the same area
    // again.
    m_aktiv = bereich;
    zeigeAktiven();
}

// The queued call reads m_aktiv when it runs, so several calls in a row all end at the newest
// area. With `this` as context, Qt drops the call if the sidebar is destroyed first.
void Seitenleiste::zeigeAktiven()
{
    // Once the list has its height: where the list scrolls, the area shown stays in view.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Empty until the first navigation state has arrived; a resize can come earlier.
            BereichEintrag *aktiv = m_aktiv ? eintrag(*m_aktiv) : nullptr;
            // An area can be marked without being offered, and before the window is shown no entry
            // is visible; neither case scrolls.
            if (aktiv && aktiv->isVisible())
                static_cast<QScrollArea *>(m_liste)->ensureWidgetVisible(aktiv, 0, 6);
        },
        Qt::QueuedConnection);
}

bool Seitenleiste::eventFilter(QObject *o, QEvent *e)
{
    // The filter sees the resize before the viewport has handled it, which the queued call allows
    // for. The event is passed on, not consumed.
    if (e->type() == QEvent::Resize && o == static_cast<QScrollArea *>(m_liste)->viewport())
        zeigeAktiven();
    return QWidget::eventFilter(o, e);
}

// The guard may take a while to answer, so the wanted area is captured by value. Nothing is marked
// here, and a click on the area already active takes the same path.
void Seitenleiste::waehle(Bereich bereich)
{
    m_scope.starte([this, bereich]() -> QCoro::Task<> {
        const bool darf = co_await navigation::darfVerlassen(m_container);
        if (!darf)
            co_return;
        m_container.read(navigationProvider.notifier()).geheZu(bereich);
    });
}

void Seitenleiste::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), farbe::c(farbe::seitenleiste));
    zeichneSeitenleistenLinie(p, 55, width());
}

// ---------------------------------------------------------------- foot

SeitenleistenFuss::SeitenleistenFuss(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("seitenleiste-fuss"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(14, 12, 14, 14);
    spalte->setSpacing(2);

    m_name = new ZeilenText(TextStil{thema::schrift(12.5, 600), farbe::c(farbe::aufDunkel)});
    m_name->setObjectName(QStringLiteral("fuss-name"));
    spalte->addWidget(m_name);

    m_server = new ZeilenText(TextStil{thema::schrift(12), farbe::c(farbe::seitenleisteFuss)});
    m_server->setObjectName(QStringLiteral("fuss-server"));
    m_server->hide();
    spalte->addWidget(m_server);
    spalte->addSpacing(4);

    auto *verweise = new QWidget;
    auto *zeile = new FliessLayout(10, 4, verweise);
    zeile->setContentsMargins(0, 0, 0, 0);
    // Captures the layout by reference, which is fine only because it is called within this
    // constructor; the stored actions capture just `this`. The label is read as UTF-8 for its
    // umlauts.
    const auto verweis = [&](const char *text, const char *schluessel, std::function<void()> aktion) {
        auto *v = new Verweis(QString::fromUtf8(text), std::move(aktion), KnopfEnde::ohne, 12.5);
        TextStil{thema::schrift(12.5), farbe::c(farbe::seitenleisteText)}.wendeAn(v);
        v->setObjectName(QString::fromLatin1(schluessel));
        zeile->addWidget(v);
        return v;
    };
    verweis("Passwort", "fuss-passwort", [this] {
        m_scope.starte([this]() -> QCoro::Task<> { co_await passwort_aendern_dialog::zeigePasswortAendern(this); });
    });
    verweis("Geräte", "fuss-geraete", [this] {
        m_scope.starte([this]() -> QCoro::Task<> { co_await geraete_dialog::zeigeGeraete(this); });
    });
    verweis("Absender", "fuss-absender", [this] {
        m_scope.starte([this]() -> QCoro::Task<> { co_await absender::zeigeAbsenderDialog(this); });
    });
    verweis("Abmelden", "fuss-abmelden", [this] { abmelden(); });
    spalte->addWidget(verweise);

    spalte->addSpacing(6);
    spalte->addWidget(new VersionsFuss(nullptr, m_container));

    // This observer and the next each keep their own part and then rebuild the shared line, so it
    // does not matter which state arrives first. Without a user, name and role become empty.
    beobachte(
        this, authControllerProvider,
        [this](const AuthState &zustand) {
            m_name->setText(zustand.user ? zustand.user->name : QString());
            m_rolle = zustand.user && zustand.user->role ? rollenLabel(*zustand.user->role) : QString();
            zeigeServerZeile();
        },
        m_container);
    beobachte(
        this, seitenleisteServerProvider,
        [this](const AsyncValue<QString> &server) {
            // While no value is loaded, or after an error, the line simply leaves the server out.
            m_serverName = server.hasValue() && !server.hasError() ? server.value() : QString();
            zeigeServerZeile();
        },
        m_container);
}

// Joins only the parts that are known: a role "Planer" and the server "host:8443" give "Planer ·
// Server host:8443", the role alone gives "Planer", and with neither the row is hidden.
void SeitenleistenFuss::zeigeServerZeile()
{
    QStringList teile;
    if (!m_rolle.isEmpty())
        teile.append(m_rolle);
    if (!m_serverName.isEmpty())
        teile.append(QStringLiteral("Server ") + m_serverName);
    m_server->setText(teile.join(QStringLiteral(" · ")));
    m_server->setVisible(!teile.isEmpty());
}

void SeitenleistenFuss::abmelden()
{
    if (m_meldetAb)
        return; // one sign-out at a time
    // Set before the coroutine starts, so a second click finds it while the first sign-out is
    // still waiting.
    m_meldetAb = true;
    m_scope.starte([this]() -> QCoro::Task<> {
        // Before `::` the name lookup considers only namespaces and types, so this reaches the
        // free function and not this method again.
        co_await abmelden::abmelden(this);
        m_meldetAb = false; // still here: the user chose to stay
    });
}

// Draws only the line along the top edge; the ground is the column's own.
void SeitenleistenFuss::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    zeichneSeitenleistenLinie(p, 0, width());
}

} // namespace quorvel
