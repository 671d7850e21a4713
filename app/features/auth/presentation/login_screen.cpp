/*
 * Builds the sign-in form and drives it from the state of the auth controller. Submitting runs
 * absenden(), pruefe() and then the coroutine anmelden(), which calls the controller only once
 * serverVertraut() has returned true; the controller's new state comes back through zeige(), which
 * locks or frees the form and shows an error. The forgotten-password link takes a similar path but
 * needs only a valid server, and it may switch the stored server before its dialog opens. The
 * coroutines run in m_scope and share m_laeuft, which follows the controller, and m_frageOffen,
 * which covers the trust question.
 */
#include "login_screen.h"

#include "auth_providers.h"
#include "core/einstellungen.h"
#include "core/providers/beobachten.h"
#include "core/server_adresse.h"
#include "core/storage/storage_providers.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/geheimfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "core/ui/zeichnen.h"
#include "features/auth/data/authrepository.h"
#include "passwort_vergessen_dialog.h"
#include "server_vertrauen_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace login_screen {

std::pair<QPointF, QPointF> verlaufsEnden(QSizeF groesse)
{
    const qreal w = groesse.width();
    const qreal h = groesse.height();
    // An empty size would lead to a division by zero below, so it gets a plain line from top to
    // bottom.
    if (w <= 0 || h <= 0)
        return {QPointF(0, -1), QPointF(0, 1)};
    const qreal winkel = 2.792526803190927; // 160°
    const qreal s = std::sin(winkel);
    const qreal c = std::cos(winkel);
    // Half the length of the gradient line, chosen so that the lines at right angles to its ends
    // pass through two opposite corners. For 1000 x 500 that is (342 + 470) / 2, about 406.
    const qreal d = (std::abs(w * s) + std::abs(h * c)) / 2;
    // The direction is (s, -c) because y grows downwards. Dividing by half the width and half the
    // height gives the relative coordinates: for 1000 x 500 the start is about (-0.28, -1.53), so
    // an end may well lie outside the widget.
    return {QPointF(-s * d / (w / 2), c * d / (h / 2)), QPointF(s * d / (w / 2), -c * d / (h / 2))};
}

} // namespace login_screen

namespace {

constexpr QRgb verlaufOben = 0xFF1B2534;
constexpr QRgb verlaufUnten = 0xFF24344B;
constexpr int kastenBreite = 400;
constexpr int kastenInnen = 32;
constexpr qreal kastenRadius = 12;

const QString kUngueltigerServer = QStringLiteral("Bitte eine gültige Adresse angeben (nur https)");

// The white card of the form.
class LoginKasten final : public QWidget
{
public:
    explicit LoginKasten(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("login-kasten"));
        setMaximumWidth(kastenBreite);
        // Gives margins of 32 left and right, 28 above and 24 below; the column layout inside sets
        // its own margins to 0, so these are the only ones.
        setContentsMargins(kastenInnen, kastenInnen - 4, kastenInnen, kastenInnen - 8);
    }

    // As wide as allowed; a narrow window makes it narrower.
    QSize sizeHint() const override { return {kastenBreite, QWidget::sizeHint().height()}; }

protected:
    bool event(QEvent *e) override { return zeichnen::ohneStilPoliert(this, e) || QWidget::event(e); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        zeichnen::fuelleAbgerundet(p, QRectF(rect()), kastenRadius, farbe::c(farbe::flaeche));
    }
};

// Maps the range -1 to 1 onto 0 to the full side. For 1000 x 500, (0, -1) becomes (500, 0), and
// the start (-0.28, -1.53) becomes about (361, -131), above the top edge.
QPointF inPunkten(const QPointF &ausrichtung, const QSizeF &groesse)
{
    return {(ausrichtung.x() + 1) / 2 * groesse.width(), (ausrichtung.y() + 1) / 2 * groesse.height()};
}

QLineEdit *eingabe(Feld *feld, const char *schluessel)
{
    QLineEdit *zeile = feld->einzeilig();
    zeile->setObjectName(QString::fromLatin1(schluessel));
    return zeile;
}

} // namespace

LoginScreen::LoginScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("login-hintergrund"));
    // The gradient covers every pixel: the window need not fill its background first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto *bereich = new QScrollArea(this);
    bereich->setFrameShape(QFrame::NoFrame);
    bereich->setFocusPolicy(Qt::NoFocus); // the card's controls take the focus, not its frame
    // Lets the page grow with the viewport; without it the stretches below would have no spare
    // room to centre the card in.
    bereich->setWidgetResizable(true);
    bereich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *mitte = new QWidget;
    mitte->setAttribute(Qt::WA_TranslucentBackground);
    auto *mitteLayout = new QVBoxLayout(mitte);
    mitteLayout->setContentsMargins(24, 24, 24, 24);
    bereich->setWidget(mitte);
    // The gradient shows through the scroll area: neither its view nor the page in it fills a
    // background of its own (a style sheet of the area's own would have every widget of the
    // card take the style anew).
    bereich->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), because QScrollArea turns autoFillBackground on for the
    // widget it is given.
    mitte->setAutoFillBackground(false);
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(bereich);

    // Centred by stretches rather than by alignment, so that the card's wrapped texts are
    // measured at the card's own width.
    m_kasten = new LoginKasten(mitte);
    auto *zeile = new QHBoxLayout;
    zeile->addStretch(1);
    zeile->addWidget(m_kasten);
    zeile->addStretch(1);
    mitteLayout->addStretch(1);
    mitteLayout->addLayout(zeile);
    mitteLayout->addStretch(1);
    // Dark background, so the shadow is deep and soft.
    new Schattenwurf(m_kasten, kastenRadius, {{0x59000000, 18, 40}, {0x26000000, 2, 6}});

    auto *spalte = new QVBoxLayout(m_kasten);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    auto *titel = textLabel(QStringLiteral("Quorvel"), TextStil{thema::schrift(20, 700), farbe::c(farbe::text)}, m_kasten);
    spalte->addWidget(titel);
    spalte->addSpacing(4);
    spalte->addWidget(textLabel(QStringLiteral("Bitte anmelden"),
                                TextStil{thema::schrift(14), farbe::c(farbe::textSekundaer)}, m_kasten));
    spalte->addSpacing(20);

    // The message box of a failed sign-in, with its space below.
    m_fehlerPlatz = new QWidget(m_kasten);
    auto *fehlerLayout = new QVBoxLayout(m_fehlerPlatz);
    fehlerLayout->setContentsMargins(0, 0, 0, 16);
    m_fehler = new Meldung(QString(), MarkenArt::fehler, nullptr, m_fehlerPlatz);
    m_fehler->setObjectName(QStringLiteral("login-fehler"));
    fehlerLayout->addWidget(m_fehler);
    // Hiding the holder rather than the message alone also takes the 16 pixels below it out of the
    // column, so no gap stays while there is no error.
    m_fehlerPlatz->hide();
    spalte->addWidget(m_fehlerPlatz);

    m_server = new Feld({.label = QStringLiteral("Server"),
                         .hinweis = QStringLiteral("z. B. ") + einstellungen::beispielServer},
                        m_kasten);
    auto *server = eingabe(m_server, "login-server");
    // These hints only steer input methods such as on-screen keyboards and do not restrict what
    // can be entered, so pruefe() still has to check the text.
    server->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    spalte->addWidget(m_server);

    m_email = new Feld({.label = QStringLiteral("E-Mail")}, m_kasten);
    auto *email = eingabe(m_email, "login-email");
    email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    spalte->addWidget(m_email);

    // Of the three inputs only this one submits the form by itself; absenden() therefore has its
    // own check for a running sign-in and does not rely on the button being locked.
    m_passwort = new GeheimFeld({.label = QStringLiteral("Passwort"), .onSubmitted = [this](const QString &) { absenden(); }},
                                GeheimAuge{.zeigen = QStringLiteral("Passwort anzeigen"),
                                           .verbergen = QStringLiteral("Passwort verbergen")},
                                m_kasten);
    auto *passwort = eingabe(m_passwort, "login-passwort");
    m_passwort->auge()->setObjectName(QStringLiteral("login-passwort-zeigen"));
    spalte->addWidget(m_passwort);

    spalte->addSpacing(5);
    // Created without an action, as is the link below: zeige() sets the actions of both and takes
    // them away while a sign-in runs.
    m_anmelden = new Knopf({.text = QStringLiteral("Anmelden"), .art = KnopfArt::primaer}, m_kasten);
    m_anmelden->setObjectName(QStringLiteral("login-anmelden"));
    m_anmelden->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    spalte->addWidget(m_anmelden);
    spalte->addSpacing(14);

    m_vergessen = new Verweis(QStringLiteral("Passwort vergessen?"), {}, KnopfEnde::ohne, 14, m_kasten);
    m_vergessen->setObjectName(QStringLiteral("login-vergessen"));
    spalte->addWidget(m_vergessen, 0, Qt::AlignLeft);

    // Reading order: the eye belongs to the password field.
    setTabOrder(server, email);
    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(email, passwort);
    setTabOrder(passwort, m_passwort->auge());
    setTabOrder(m_passwort->auge(), m_anmelden);
    setTabOrder(m_anmelden, m_vergessen);

    // Subscribed only after every widget exists, since zeige() uses the fields, the buttons and
    // the message box without checking the pointers.
    beobachte(this, authControllerProvider, [this](const AuthState &zustand) { zeige(zustand); });
    m_scope.starte([this] { return fuelleServer(); }, QStringLiteral("Serveradresse nicht vorbelegt"));
}

LoginScreen::~LoginScreen() = default;

bool LoginScreen::event(QEvent *e)
{
    return zeichnen::ohneStilPoliert(this, e) || QWidget::event(e);
}

void LoginScreen::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    // The gradient is worked out for the whole widget, while only the exposed part is filled. A
    // partial repaint thus matches the pixels around it.
    const auto [anfang, ende] = login_screen::verlaufsEnden(size());
    QLinearGradient verlauf(inPunkten(anfang, size()), inPunkten(ende, size()));
    verlauf.setColorAt(0, farbe::c(verlaufOben));
    verlauf.setColorAt(1, farbe::c(verlaufUnten));
    zeichnen::fuelleVerlauf(p, e->rect() & rect(), verlauf);
}

void LoginScreen::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Show events come again, for instance after the screen was hidden; only the first one sets
    // the focus, so later ones leave it where the user put it.
    if (!m_erstesZeigen)
        return;
    m_erstesZeigen = false;
    // With an empty server field the user starts there, otherwise at the e-mail address. If the
    // stored address arrives later, fuelleServer() moves the focus on.
    Feld *erstes = m_server->text().isEmpty() ? m_server : m_email;
    erstes->einzeilig()->setFocus(Qt::OtherFocusReason);
}

// Fills in the stored server, but only if one was chosen before. Reading it is asynchronous, so
// the user may already be typing by the time it arrives.
QCoro::Task<> LoginScreen::fuelleServer()
{
    auto speicher = ProviderContainer::aktuell().read(serverSpeicherProvider);
    const bool gewaehlt = co_await speicher->gewaehlt();
    if (!gewaehlt)
        co_return;
    const QString adresse = co_await speicher->lesen();
    // Checked after the last wait, right before writing, so that an address typed in the meantime
    // is not overwritten.
    if (!m_server->text().isEmpty())
        co_return;
    m_server->setzeText(serverOhneSchema(adresse));
    // The server is known: go on with the e-mail address.
    if (m_server->einzeilig()->hasFocus())
        m_email->einzeilig()->setFocus(Qt::OtherFocusReason);
}

// The one place that sets m_laeuft. It handles each state in full, locking and unlocking alike, so
// the form does not depend on which state came before.
void LoginScreen::zeige(const AuthState &zustand)
{
    m_laeuft = zustand.status == AuthStatus::authenticating;
    if (zustand.fehler)
        m_fehler->setze(*zustand.fehler, MarkenArt::fehler);
    m_fehlerPlatz->setVisible(zustand.fehler.has_value());

    for (Feld *feld : std::initializer_list<Feld *>{m_server, m_email, m_passwort})
        feld->setzeGesperrt(m_laeuft);
    m_passwort->auge()->setEnabled(!m_laeuft);
    // An empty function takes the action away while the sign-in runs; the next state that is not
    // authenticating puts it back.
    m_anmelden->setzeAktion(m_laeuft ? std::function<void()>() : [this] { absenden(); });
    m_anmelden->setzeLaedt(m_laeuft ? Ladestelle::links : Ladestelle::keine);
    m_vergessen->setzeAktion(m_laeuft ? std::function<void()>() : [this] { vergessen(); });
    m_vergessen->setEnabled(!m_laeuft);
}

bool LoginScreen::pruefe()
{
    // All three results are worked out before they are combined, so one attempt marks every bad
    // field at once, and a field that is now good gets an empty message. An e-mail of blanks
    // fails, while a password of blanks passes.
    const bool serverGut = normalisiereServer(m_server->text()).has_value();
    const bool emailGut = !m_email->text().trimmed().isEmpty();
    const bool passwortGut = !m_passwort->text().isEmpty();
    m_server->setzeFehler(serverGut ? QString() : kUngueltigerServer);
    m_email->setzeFehler(emailGut ? QString() : QStringLiteral("Bitte E-Mail angeben"));
    m_passwort->setzeFehler(passwortGut ? QString() : QStringLiteral("Bitte Passwort angeben"));
    return serverGut && emailGut && passwortGut;
}

void LoginScreen::absenden()
{
    if (m_laeuft)
        return;
    if (!pruefe())
        return;
    m_scope.starte([this] { return anmelden(); }, QStringLiteral("Anmelden gescheitert"));
}

QCoro::Task<> LoginScreen::anmelden()
{
    // Dereferencing relies on absenden() having just accepted this text through pruefe(). The
    // normalised address is then written back without its scheme, so the field shows what was
    // understood.
    const QString adresse = *normalisiereServer(m_server->text());
    m_server->setzeText(serverOhneSchema(adresse));
    const bool vertraut = co_await serverVertraut(adresse);
    if (!vertraut)
        co_return;
    auto &controller = ProviderContainer::aktuell().read(authControllerProvider.notifier());
    // The e-mail address is trimmed just as pruefe() judged it; the password goes out exactly as
    // typed.
    co_await controller.login(m_email->text().trimmed(), m_passwort->text(), m_server->text());
}

// The address is taken by value, so the coroutine keeps its own copy across the waits.
QCoro::Task<bool> LoginScreen::serverVertraut(QString adresse)
{
    auto speicher = ProviderContainer::aktuell().read(serverSpeicherProvider);
    const bool bestaetigt = co_await speicher->bestaetigt(adresse);
    if (bestaetigt)
        co_return true;
    // m_laeuft is not yet set while the question is open, so a second submit can get this far. It
    // ends here with false instead of opening a second question.
    if (m_frageOffen)
        co_return false;
    m_frageOffen = true;
    bool vertraut = false;
    // The flag has to be reset on an exception too; if it stayed set, every later attempt with an
    // unconfirmed server would end in false without a question.
    try {
        vertraut = co_await zeigeServerVertrauen(this, adresse);
    } catch (...) {
        m_frageOffen = false;
        throw;
    }
    m_frageOffen = false;
    if (!vertraut)
        co_return false;
    // Stored only after a yes. A refusal leaves no record here, so the next attempt asks again.
    co_await speicher->bestaetigen(adresse);
    co_return true;
}

void LoginScreen::vergessen()
{
    if (m_laeuft)
        return;
    // Only the server matters for this path. pruefe() is called for its messages, and it marks an
    // empty e-mail or password as well.
    if (!normalisiereServer(m_server->text())) {
        pruefe();
        return;
    }
    m_scope.starte([this] { return passwortVergessen(); }, QStringLiteral("Passwort vergessen gescheitert"));
}

QCoro::Task<> LoginScreen::passwortVergessen()
{
    const QString adresse = *normalisiereServer(m_server->text());
    m_server->setzeText(serverOhneSchema(adresse));
    const bool vertraut = co_await serverVertraut(adresse);
    if (!vertraut)
        co_return;

    // The request goes to the server in the form, without the token of another one.
    ProviderContainer &container = ProviderContainer::aktuell();
    auto speicher = container.read(serverSpeicherProvider);
    // When the form names the server already stored, the logout, the write and the new session are
    // all skipped.
    if (adresse != co_await speicher->lesen()) {
        bool gespeichert = true;
        try {
            // The local logout comes before the new address is stored: if it throws, setzen() is
            // not reached and the old address stays.
            co_await container.read(authRepositoryProvider)->forceLocalLogout();
            co_await speicher->setzen(adresse);
        } catch (const std::exception &) {
            gespeichert = false;
        }
        // Ends before the dialog opens, because its request would otherwise run without the
        // address from the form having been stored.
        if (!gespeichert) {
            Meldungsleiste::von(this)->zeige({.text = QStringLiteral("Die Anmeldung liess sich auf diesem Rechner nicht "
                                                                     "speichern (Schlüsselbund). Bitte noch einmal "
                                                                     "versuchen."),
                                               .dauerMs = 4000});
            co_return;
        }
        container.read(sitzungProvider.notifier()).neu();
    }
    co_await passwort_vergessen_dialog::zeigePasswortVergessen(this, m_email->text().trimmed());
}

} // namespace quorvel
