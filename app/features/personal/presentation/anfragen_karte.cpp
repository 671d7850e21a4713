/*
 * Shows the requests sent for one demand and carries out the decisions on them. The provider's
 * state comes in through AnfragenKarte::zeige, which hands it to the body; the body keeps one row
 * per request id and fills it through AnfrageZeile::zeige. A press travels back by callbacks from
 * the row to the card, which runs _entscheiden or _angebot as a coroutine in its TaskScope. The
 * rows also depend on the card's m_darfBearbeiten and m_laeuft, so zeigeZeilen must follow a
 * change of either. After a decision the affected providers are invalidated, and the new state
 * arrives by the same path.
 */
#include "anfragen_karte.h"

#include "core/datei_oeffnen.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/thema.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/personal/presentation/personal_providers.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// `was` is the word that the rows pass and the repository receives; it is plain ASCII and read as
// Latin-1. `knopf` has umlauts and must be read as UTF-8. It serves as button text and, with a
// question mark, as the other caption of the question.
struct Entscheidung
{
    const char *was;
    const char *knopf;
    bool gefaehrlich;
};

const Entscheidung entscheidungen[] = {
    {"bestaetigen", "Bestätigen", false}, {"absagen", "Absagen", true}, {"zurueckziehen", "Zurückziehen", false}};

// Any word but the first two gets the text for withdrawing. That is sound because _entscheiden
// looks the word up in the table before it calls this.
QString entscheidungsFrage(const QString &was, const QString &name)
{
    if (was == QLatin1String("bestaetigen"))
        return name + QStringLiteral(" wird fest eingeteilt und bekommt eine Bestätigung per E-Mail. Der Bedarf gilt "
                                     "danach als besetzt.");
    if (was == QLatin1String("absagen"))
        return name + QStringLiteral(" bekommt eine Absage per E-Mail.");
    return QStringLiteral("Die Anfrage an ") + name + QStringLiteral(" wird zurückgezogen. Es geht keine Nachricht heraus.");
}

// Same fall-through as in entscheidungsFrage; called once the decision has succeeded, hence the
// texts in the past tense.
QString entscheidungsMeldung(const QString &was, const QString &name)
{
    if (was == QLatin1String("bestaetigen"))
        return name + QStringLiteral(" ist fest eingeteilt.");
    if (was == QLatin1String("absagen"))
        return name + QStringLiteral(" hat eine Absage bekommen.");
    return QStringLiteral("Anfrage zurückgezogen.");
}

// Absent values leave no gap: with just a distance and a city there are two parts and one
// separator. With nothing to tell the result is empty, and the row hides the label.
QString anfrageDetails(const Anfrage &a)
{
    QStringList teile;
    if (a.angefragtAm)
        teile.append(QStringLiteral("angefragt ") + format::datum(a.angefragtAm));
    if (a.dayRate)
        teile.append(format::euro(a.dayRate) + QStringLiteral(" / Tag"));
    if (a.distanceKm)
        teile.append(format::zahl(a.distanceKm, 0) + QStringLiteral(" km"));
    if (a.city)
        teile.append(*a.city);
    return teile.join(QStringLiteral(" · "));
}

// The freelancer's message: small italic text with a rule on its left.
class NachrichtBlock final : public QWidget
{
public:
    NachrichtBlock()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 2, 0, 2);
        TextStil stil = Schrift::klein();
        stil.schrift.setItalic(true);
        m_text = absatz(QString(), stil);
        layout->addWidget(m_text);
    }
    void setzeText(const QString &text) { m_text->setText(text); }
    QString text() const { return m_text->text(); }

protected:
    // The rule is 2 px wide and the layout's left margin is 10 px, which leaves 8 px between rule
    // and text. A wider rule needs a wider margin.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, 2, height()), farbe::c(farbe::rand));
    }

private:
    QLabel *m_text;
};

} // namespace

// One request: head with name, details and status, the message, the offer and the decisions.
class AnfrageZeile final : public QWidget
{
public:
    using Entscheide = std::function<void(const Anfrage &, const QString &)>;
    using Oeffne = std::function<void(const Anfrage &)>;

    // Builds the widgets with empty texts; the content comes with zeige. The row decides nothing
    // itself, it just calls the two functions given here.
    AnfrageZeile(Entscheide entscheide, Oeffne oeffne) : m_entscheide(std::move(entscheide)), m_oeffne(std::move(oeffne))
    {
        auto *spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 6, 0, 10);
        spalte->setSpacing(6);
        auto *kopf = new QHBoxLayout;
        kopf->setSpacing(8);
        auto *namen = new QVBoxLayout;
        namen->setSpacing(0);
        TextStil fett = Schrift::text();
        fett.schrift.setBold(true);
        m_name = textLabel(QString(), fett);
        namen->addWidget(m_name);
        m_details = textLabel(QString(), Schrift::klein());
        namen->addWidget(m_details);
        kopf->addLayout(namen, 1);
        m_status = new StatusMarke(QString(), MarkenArt::neutral);
        kopf->addWidget(m_status, 0, Qt::AlignTop);
        spalte->addLayout(kopf);
        m_nachricht = new NachrichtBlock;
        spalte->addWidget(m_nachricht);
        // Reads m_anfrage at the time of the press, so this one action stays right when zeige puts
        // a newer state into the row.
        m_angebot = new TextKnopf(QString(), [this] { m_oeffne(m_anfrage); });
        m_angebot->setzeSymbol(Symbol::dokument);
        spalte->addWidget(m_angebot, 0, Qt::AlignLeft);
        auto *knoepfe = new QHBoxLayout;
        knoepfe->setSpacing(8);
        m_bestaetigen = new Knopf({.text = QStringLiteral("Bestätigen"), .art = KnopfArt::primaer, .klein = true});
        m_absagen = new Knopf({.text = QStringLiteral("Absagen"), .klein = true});
        m_zurueckziehen = new TextKnopf(QStringLiteral("Zurückziehen"), {});
        knoepfe->addWidget(m_bestaetigen);
        knoepfe->addWidget(m_absagen);
        knoepfe->addWidget(m_zurueckziehen);
        knoepfe->addStretch(1);
        // A widget of their own around the three buttons lets zeige hide them together, whatever
        // the visibility of the single button.
        m_entscheidungen = new QWidget;
        m_entscheidungen->setLayout(knoepfe);
        knoepfe->setContentsMargins(0, 0, 0, 0);
        spalte->addWidget(m_entscheidungen);
    }

    // Runs again on a kept row, so it sets both the filled and the empty case of each part; a
    // message that has gone must not stay visible from the last state. `laeuft` means a decision
    // anywhere in the card, not just in this row.
    void zeige(const Anfrage &a, bool darfBearbeiten, bool laeuft)
    {
        m_anfrage = a;
        const QString id = QString::number(a.id);
        setObjectName(QStringLiteral("anfrage-") + id);
        m_name->setText(a.name);
        const QString details = anfrageDetails(a);
        m_details->setText(details);
        m_details->setVisible(!details.isEmpty());
        m_status->setze(a.statusText, MarkenArt::neutral);
        m_nachricht->setObjectName(QStringLiteral("anfrage-nachricht-") + id);
        m_nachricht->setzeText(a.nachricht.value_or(QString()));
        m_nachricht->setVisible(a.nachricht.has_value());
        m_angebot->setObjectName(QStringLiteral("anfrage-angebot-") + id);
        m_angebot->setText(a.angebotName ? QStringLiteral("Angebot öffnen (") + *a.angebotName + u')'
                                         : QStringLiteral("Angebot öffnen"));
        m_angebot->setVisible(a.hatAngebot);
        // Without the right, or once the request is no longer open, the whole group goes. Within a
        // visible group only "Bestätigen" has a further condition.
        m_entscheidungen->setVisible(darfBearbeiten && a.istOffen());
        m_bestaetigen->setVisible(a.kannBestaetigt());
        // While a decision runs the buttons get an empty function, so a press has nothing to
        // start. Otherwise the action keeps the bare pointer `was`, which is valid because the
        // callers below pass string literals.
        const auto aktion = [this, laeuft](const char *was) -> std::function<void()> {
            if (laeuft)
                return {};
            return [this, was] { m_entscheide(m_anfrage, QString::fromLatin1(was)); };
        };
        m_bestaetigen->setzeAktion(aktion("bestaetigen"));
        m_absagen->setzeAktion(aktion("absagen"));
        m_zurueckziehen->setzeAktion(aktion("zurueckziehen"));
        m_zurueckziehen->setEnabled(!laeuft);
        m_bestaetigen->setObjectName(QStringLiteral("anfrage-bestaetigen-") + id);
        m_absagen->setObjectName(QStringLiteral("anfrage-absagen-") + id);
        m_zurueckziehen->setObjectName(QStringLiteral("anfrage-zurueckziehen-") + id);
    }

private:
    Entscheide m_entscheide;
    Oeffne m_oeffne;
    Anfrage m_anfrage;
    QLabel *m_name;
    QLabel *m_details;
    StatusMarke *m_status;
    NachrichtBlock *m_nachricht;
    TextKnopf *m_angebot;
    QWidget *m_entscheidungen;
    Knopf *m_bestaetigen;
    Knopf *m_absagen;
    TextKnopf *m_zurueckziehen;
};

// The loaded body: the empty text, the summary and the rows kept by request id.
class AnfragenKarte::Koerper final : public QWidget
{
public:
    // Keeps the card's pointer in its callbacks and reads the card's current members through it,
    // so the body must not outlive the card.
    explicit Koerper(AnfragenKarte *karte)
    {
        auto *spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        m_leer = absatz(QStringLiteral("Noch niemanden gefragt. Unten stehen die passenden Leute."), Schrift::klein(),
                        QStringLiteral("anfragen-leer"));
        spalte->addWidget(m_leer);
        m_hinweis = new Hinweis(QString());
        m_hinweis->setObjectName(QStringLiteral("anfragen-hinweis"));
        spalte->addWidget(m_hinweis);
        auto *zeilen = new QVBoxLayout;
        zeilen->setSpacing(0);
        spalte->addLayout(zeilen);
        // The three functions give the key, create a row and fill it. Since the id is the key, a
        // reload with the same requests fills the existing rows instead of building new ones.
        m_zeilen = std::make_unique<GeschluesselteKinder<Anfrage, AnfrageZeile, qint64>>(
            zeilen, [](const Anfrage &a) { return a.id; },
            [karte](const Anfrage &) {
                return new AnfrageZeile(
                    [karte](const Anfrage &a, const QString &was) {
                        // Request and word are copied into the task, because the row may get a new
                        // state while the coroutine still waits.
                        karte->m_scope.starte([karte, a, was] { return karte->_entscheiden(a, was); });
                    },
                    [karte](const Anfrage &a) { karte->m_scope.starte([karte, a] { return karte->_angebot(a); }); });
            },
            [karte](AnfrageZeile *zeile, const Anfrage &a) {
                // Passes just whether a decision runs, not for which id: deciding one request
                // blocks the buttons of the others too.
                zeile->zeige(a, karte->m_darfBearbeiten, karte->m_laeuft.has_value());
            });
    }

    void zeige(const AnfragenStand &stand)
    {
        m_leer->setVisible(stand.anfragen.isEmpty());
        const QString kurz = stand.zaehler.kurzfassung();
        m_hinweis->setText(kurz);
        // The summary needs both requests and a text; with no requests the empty text above stands
        // alone.
        m_hinweis->setVisible(!stand.anfragen.isEmpty() && !kurz.isEmpty());
        m_zeilen->setze(stand.anfragen);
    }

private:
    QLabel *m_leer;
    Hinweis *m_hinweis;
    std::unique_ptr<GeschluesselteKinder<Anfrage, AnfrageZeile, qint64>> m_zeilen;
};

// The order matters: m_karte is set before either observation starts, since zeige writes the
// card's title as soon as a state is delivered.
AnfragenKarte::AnfragenKarte(qint64 projektId, qint64 bedarfId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId), m_bedarfId(bedarfId)
{
    setObjectName(QStringLiteral("AnfragenKarte"));
    auto *ansicht = new AsyncView<AnfragenStand>(
        [this](const AnfragenStand &stand, QWidget *bisher) { return zeige(stand, bisher); },
        QStringLiteral("Die Anfragen konnten nicht geladen werden."),
        [this] { m_container.invalidate(anfragenProvider(m_bedarfId)); });
    m_karte = new Karte({.titel = QStringLiteral("Anfragen"), .kind = ansicht});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_karte);
    // The right may be known before the requests are loaded; zeigeZeilen then does nothing, and
    // the stored flag takes effect with the first state.
    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) {
        m_darfBearbeiten = darf;
        zeigeZeilen();
    }, m_container);
    ansicht->beobachte(anfragenProvider(bedarfId), m_container);
}

AnfragenKarte::~AnfragenKarte() = default;

// `bisher` is the widget returned by the previous call, or null at first. As this method returns
// nothing but a Koerper, the cast holds; returning another type here would break it.
QWidget *AnfragenKarte::zeige(const AnfragenStand &stand, QWidget *bisher)
{
    m_koerper = bisher ? static_cast<Koerper *>(bisher) : new Koerper(this);
    // Kept so that zeigeZeilen can redraw after a change of right or of the running decision
    // without loading again.
    m_stand = stand;
    m_karte->setzeTitel(stand.anfragen.isEmpty() ? QStringLiteral("Anfragen")
                                                 : QStringLiteral("Anfragen (%1)").arg(stand.anfragen.size()));
    m_koerper->zeige(stand);
    return m_koerper;
}

// Must be called after changing m_darfBearbeiten or m_laeuft, as the rows receive both only
// through the body's zeige. Before the first load there is nothing to redraw.
void AnfragenKarte::zeigeZeilen()
{
    if (m_koerper && m_stand)
        m_koerper->zeige(*m_stand);
}

// The ending follows the first bytes, not the name: "Offerte.v2.docx" whose bytes start with
// "%PDF" becomes "Offerte.v2.pdf". Unrecognised or empty bytes give "bin".
QString AnfragenKarte::angebotDateiname(const Anfrage &anfrage, const QByteArray &bytes)
{
    QString typ = QStringLiteral("bin");
    if (bytes.startsWith("%PDF"))
        typ = QStringLiteral("pdf");
    else if (bytes.startsWith("\xFF\xD8\xFF"))
        typ = QStringLiteral("jpg");
    else if (bytes.startsWith("\x89PNG"))
        typ = QStringLiteral("png");
    QString basis = anfrage.angebotName.value_or(QStringLiteral("Angebot ") + anfrage.name);
    const qsizetype punkt = basis.lastIndexOf(u'.');
    // A point at position 0 is no extension: cutting there would leave an empty name. Without any
    // point the index is -1 and the name stays whole.
    if (punkt > 0)
        basis.truncate(punkt);
    return basis + u'.' + typ;
}

// Takes its arguments by value, so the coroutine owns them across its waits. An unknown word or a
// "no" ends it before anything has changed.
QCoro::Task<> AnfragenKarte::_entscheiden(Anfrage anfrage, QString was)
{
    const Entscheidung *e = nullptr;
    for (const Entscheidung &kandidat : entscheidungen) {
        if (was == QLatin1String(kandidat.was))
            e = &kandidat;
    }
    if (!e)
        co_return;
    const QString knopf = QString::fromUtf8(e->knopf);
    const bool ja = co_await aktion::frageNach(this, knopf, entscheidungsFrage(was, anfrage.name), knopf + u'?',
                                               e->gefaehrlich);
    if (!ja)
        co_return;
    // Set only after the "yes", so the other rows stay usable while the question is open. The
    // redraw then takes the actions from the buttons before the request is sent.
    m_laeuft = anfrage.id;
    zeigeZeilen();
    const auto repository = m_container.read(personalRepositoryProvider);
    auto entscheiden = repository->decide(anfrage.id, was);
    ProviderContainer &container = m_container;
    const qint64 bedarfId = m_bedarfId;
    const qint64 projektId = m_projektId;
    // Holds the container and the ids instead of the card, so it can run without touching the
    // card. A decision also changes the demand's staffing, hence the demand, its candidates and
    // the project's lists are read anew along with the requests.
    const auto neuLesen = [&container, bedarfId, projektId] {
        container.invalidate(anfragenProvider(bedarfId));
        container.invalidate(bedarfDetailProvider(bedarfId));
        container.invalidate(kandidatenProvider(bedarfId));
        container.invalidate(personalListProvider(projektId));
        container.invalidate(positionenProvider(projektId));
        container.invalidate(projektDetailProvider(projektId));
    };
    const std::optional<Bedarf> neu = co_await aktion::mitFehleranzeige(this, std::move(entscheiden), neuLesen);
    // Cleared before the result is checked, so that the buttons come back after a failure too.
    m_laeuft.reset();
    zeigeZeilen();
    if (!neu)
        co_return;
    neuLesen();
    aktion::melde(this, entscheidungsMeldung(was, anfrage.name));
}

// Leaves m_laeuft alone: opening an offer changes nothing on the server and need not block the
// decisions. A failed load ends at the empty result, having shown its error.
QCoro::Task<> AnfragenKarte::_angebot(Anfrage anfrage)
{
    const auto repository = m_container.read(personalRepositoryProvider);
    auto laden = repository->anfrageAngebot(anfrage.id);
    const std::optional<QByteArray> bytes = co_await aktion::mitFehleranzeige(this, std::move(laden));
    if (!bytes)
        co_return;
    // Stays false when dateiOeffnen throws, so an exception and a plain "not opened" lead to the
    // same message; the exception is logged as well.
    bool geoeffnet = false;
    try {
        geoeffnet = co_await datei_oeffnen::dateiOeffnen(*bytes, angebotDateiname(anfrage, *bytes));
    } catch (const std::exception &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Angebot nicht abgelegt: ") + QString::fromUtf8(e.what());
    }
    if (!geoeffnet)
        aktion::melde(this, QStringLiteral("Das Angebot liess sich nicht öffnen."));
}

} // namespace quorvel
