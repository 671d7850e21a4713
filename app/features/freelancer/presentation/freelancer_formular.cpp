/*
 * Holds the input for one freelancer and writes it to the server. The starting values stay in
 * m_vorher, m_gewerkeVorher and m_skillsVorher; handlers store ticks, levels and the birth date in
 * members, while typed texts stay in their fields, and _jetzt(), _gewerkeJetzt() and
 * _skillsJetzt() join both into the present state. Comparing the present with the starting state
 * decides whether leaving asks first and what an edit sends. _speichern() checks the input and
 * then runs _anlegen() or _aendern(); a failure comes back through _gescheitert(), which makes the
 * form usable again.
 */
#include "freelancer_formular.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/format.h"
#include "core/ui/aktion.h"
#include "core/ui/datumfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/formularseite.h"
#include "features/stammdaten/presentation/gewerk_providers.h"
#include "freelancer_providers.h"
#include "freelancer_screen.h"
#include "navigation/navigationcontroller.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

namespace quorvel {

namespace {

template<class T>
QList<qint64> idsVon(const QList<T> &liste)
{
    QList<qint64> ids;
    for (const T &eintrag : liste)
        ids.append(eintrag.id);
    return ids;
}

// The entries of `wahlen` for the ids the form offers.
template<class W>
QMap<qint64, W> _nurImFormular(const QMap<qint64, W> &wahlen, const QList<qint64> &ids)
{
    // Ids without an entry in `wahlen` are left out, not filled with a default. With entries for 1
    // and 4 and the offered ids 1 and 2, only 1 remains.
    QMap<qint64, W> auswahl;
    for (const qint64 id : ids) {
        if (wahlen.contains(id))
            auswahl.insert(id, wahlen.value(id));
    }
    return auswahl;
}

// False for an empty map too, so _anlegen() sends no trades or skills when none are offered or
// ticked.
template<class W>
bool einerAngehakt(const QMap<qint64, W> &wahlen)
{
    return std::any_of(wahlen.begin(), wahlen.end(), [](const W &w) { return w.aktiv; });
}

} // namespace

// The order matters: the starting state is filled first, the working copies are taken from it, and
// baueFormular() comes last, since it shows these values and fills m_eingaben, which the reading
// methods depend on.
FreelancerFormular::FreelancerFormular(QList<Gewerk> gewerke, QList<Skill> skills, std::optional<Freelancer> freelancer,
                                       QWidget *parent, ProviderContainer &container)
    : QWidget(parent),
      m_container(container),
      m_angeboteneGewerke(std::move(gewerke)),
      m_angeboteneSkills(std::move(skills)),
      m_freelancer(std::move(freelancer))
{
    setObjectName(m_freelancer ? QStringLiteral("freelancer-%1").arg(m_freelancer->id) : QStringLiteral("neu"));
    m_schutz = m_container.read(verlassenSchutzProvider)->melde([this] { return _darfGehen(); });
    m_vorher = m_freelancer ? FreelancerFelder::aus(*m_freelancer) : FreelancerFelder::neu();
    // For a new freelancer both maps stay empty, so there is nothing to compare a tick with but
    // defaults.
    if (m_freelancer) {
        m_gewerkeVorher = gewerkWahlAus(gewerkZuordnungen(*m_freelancer));
        m_skillsVorher = skillWahlAus(skillZuordnungen(*m_freelancer));
    }
    // The birth date has no entry among the text fields, so its present value is carried here and
    // put back in by _jetzt().
    m_geburt = m_vorher[QStringLiteral("birthdate")];
    m_klassen = m_vorher.klassen();
    m_fahrzeuge = m_vorher.fahrzeuge();
    m_gewerke = m_gewerkeVorher;
    m_skills = m_skillsVorher;

    freelancer_formular::Handler handler;
    // A cleared date becomes an empty string, the form in which _jetzt() hands it on.
    handler.geburt = [this](const std::optional<QString> &datum) { m_geburt = datum.value_or(QString()); };
    handler.klasse = [this](const QString &code, bool an) { an ? void(m_klassen.insert(code)) : void(m_klassen.remove(code)); };
    handler.fahrzeug = [this](const QString &code, bool an) {
        an ? void(m_fahrzeuge.insert(code)) : void(m_fahrzeuge.remove(code));
    };
    // value() yields a default choice for an id not yet in the map, so a first tick needs no
    // special case.
    handler.gewerk = [this](qint64 id, bool an) { m_gewerke.insert(id, m_gewerke.value(id).mit(an)); };
    handler.skill = [this](qint64 id, bool an) { m_skills.insert(id, m_skills.value(id).mit(an)); };
    // The nullopt leaves the tick alone: choosing a level does not tick the skill.
    handler.stufe = [this](qint64 id, int stufe) { m_skills.insert(id, m_skills.value(id).mit(std::nullopt, stufe)); };
    // Asking may have to wait for the user, so it runs as a task in m_scope, and the navigation
    // follows only after a yes.
    handler.zurListe = [this] {
        m_scope.starte([this]() -> QCoro::Task<> {
            const bool darf = co_await navigation::darfVerlassen(m_container);
            if (darf)
                m_container.read(navigationProvider.notifier()).geheZu(Bereich::freelancer);
        });
    };
    handler.zuGewerken = [this] {
        m_scope.starte([this]() -> QCoro::Task<> {
            const bool darf = co_await navigation::darfVerlassen(m_container);
            if (darf)
                m_container.read(navigationProvider.notifier()).zeigeGewerke();
        });
    };
    handler.speichern = [this] { m_scope.starte([this] { return _speichern(); }); };
    handler.abbrechen = [this] { m_scope.starte([this] { return _abbrechen(); }); };

    freelancer_formular::Anfang anfang{_neu(), m_freelancer ? m_freelancer->name() : QString(), m_vorher,
                                       m_angeboteneGewerke, m_angeboteneSkills, m_gewerke, m_skills};
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(freelancer_formular::baueFormular(anfang, handler, m_eingaben));
}

FreelancerFormular::~FreelancerFormular() = default;

// Only m_freelancer is replaced. Changes are still measured against the starting values, while
// _aendern() builds its payloads on the assignments of the newer reading. A new form, or a
// freelancer with another id, is left untouched.
void FreelancerFormular::setzeFreelancer(const Freelancer &freelancer)
{
    if (m_freelancer && m_freelancer->id == freelancer.id)
        m_freelancer = freelancer;
}

FreelancerFelder FreelancerFormular::_jetzt() const
{
    QHash<QString, QString> werte;
    // A key without a text field yields a null pointer and is skipped. Texts are trimmed, " Anna "
    // becoming "Anna", except the note, whose blanks and line breaks stay as typed.
    for (const QString &s : FreelancerFelder::schluessel()) {
        if (const Feld *feld = m_eingaben.felder.value(s))
            werte.insert(s, s == QLatin1String("notes") ? feld->text() : feld->text().trimmed());
    }
    werte.insert(QStringLiteral("birthdate"), m_geburt);
    return FreelancerFelder(std::move(werte), m_klassen, m_fahrzeuge);
}

// Takes the tick from m_gewerke but rate and note from the fields, because typing does not update
// the texts held in m_gewerke. The field pointers are used unchecked: baueFormular() must have
// registered both fields for each offered trade.
GewerkWahlen FreelancerFormular::_gewerkeJetzt() const
{
    GewerkWahlen wahlen;
    for (const Gewerk &g : m_angeboteneGewerke)
        wahlen.insert(g.id, {m_gewerke.value(g.id).aktiv, m_eingaben.saetze.value(g.id)->text(),
                             m_eingaben.gewerkNotizen.value(g.id)->text()});
    return wahlen;
}

// Tick and level come from m_skills, which the handlers keep current; only the note has to be read
// from its field.
SkillWahlen FreelancerFormular::_skillsJetzt() const
{
    SkillWahlen wahlen;
    for (const Skill &s : m_angeboteneSkills) {
        const SkillWahl wahl = m_skills.value(s.id);
        wahlen.insert(s.id, {wahl.aktiv, wahl.stufe, m_eingaben.skillNotizen.value(s.id)->text()});
    }
    return wahlen;
}

// The starting state is narrowed to the offered trades first. _gewerkeJetzt() knows only these, so
// an assignment to a trade not offered would otherwise be missing on one side and could count as a
// change.
bool FreelancerFormular::_gewerkeAnders() const
{
    return gewerkeGeaendert(_gewerkeJetzt(), _nurImFormular(m_gewerkeVorher, idsVon(m_angeboteneGewerke)));
}

bool FreelancerFormular::_skillsAnders() const
{
    return skillsGeaendert(_skillsJetzt(), _nurImFormular(m_skillsVorher, idsVon(m_angeboteneSkills)));
}

// Compares values, not keystrokes: text typed and then taken back counts as unchanged.
bool FreelancerFormular::_etwasGeaendert() const
{
    return !_jetzt().geaendertGegen(m_vorher).isEmpty() || _gewerkeAnders() || _skillsAnders();
}

// Collects the problems instead of stopping at the first, so that the user sees them together. An
// empty result means the save may go on.
QStringList FreelancerFormular::_pruefe() const
{
    QStringList fehler;
    if (m_eingaben.felder.value(QStringLiteral("last_name"))->text().trimmed().isEmpty())
        fehler.append(QStringLiteral("Bitte den Nachnamen eingeben."));
    if (m_eingaben.felder.value(QStringLiteral("email"))->text().trimmed().isEmpty())
        fehler.append(QStringLiteral("Bitte eine E-Mail-Adresse eingeben – ohne sie gibt es keinen Zugang."));
    // Rates are checked for ticked trades only; an unreadable rate beside an unticked trade does
    // not hold up the save.
    for (const Gewerk &g : m_angeboteneGewerke) {
        if (m_gewerke.value(g.id).aktiv && !format::zahlEindeutig(m_eingaben.saetze.value(g.id)->text()))
            fehler.append(QStringLiteral("«Tagessatz ") + g.name + QStringLiteral("»: bitte als Zahl mit Komma eingeben, z. B. 650,50."));
    }
    return fehler;
}

// The error box is in the head of the page and the save button at its end, hence the scroll to the
// top.
void FreelancerFormular::_zeigeFehler(const QStringList &fehler)
{
    m_fehler = fehler;
    m_eingaben.fehler->setzeFehler(fehler);
    m_eingaben.roll->rolleNachOben();
}

void FreelancerFormular::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    m_eingaben.knoepfe->setzeBeschaeftigt(beschaeftigt);
}

QCoro::Task<> FreelancerFormular::_speichern()
{
    const QStringList fehler = _pruefe();
    if (!fehler.isEmpty()) {
        _zeigeFehler(fehler);
        co_return;
    }
    // An edit without changes sends no request and goes straight to the freelancer. A new form
    // does not take this way, having no freelancer to go to.
    if (!_neu() && !_etwasGeaendert()) {
        aktion::melde(this, QStringLiteral("Nichts geändert."));
        geheZuFreelancer(m_freelancer->id);
        co_return;
    }
    // The busy state is ended in _gescheitert(); after a success the form is left instead.
    setzeBeschaeftigt(true);
    m_fehler.clear();
    m_eingaben.fehler->setzeFehler({});
    // A QCoro task starts running when it is called, so the write is under way from this line on.
    // The busy state and the emptied error box therefore have to be set before it; an exception
    // waits in the task until it is awaited.
    QCoro::Task<> schreiben = _neu() ? _anlegen() : _aendern();
    const std::function<void(const aktion::Formularfehler &)> gescheitert = [this](const aktion::Formularfehler &f) {
        _gescheitert(f);
    };
    co_await aktion::speichereFormular(this, std::move(schreiben), QStringLiteral("Freelancer nicht gespeichert"),
                                       QStringLiteral("Unerwarteter Fehler. Nicht alles wurde gespeichert."), gescheitert);
}

void FreelancerFormular::_gescheitert(const aktion::Formularfehler &fehler)
{
    // Comes first, so that the buttons are released whatever kind of failure is handled below.
    setzeBeschaeftigt(false);
    if (!fehler.meldungen.isEmpty())
        _zeigeFehler(fehler.meldungen);
    // Part of an edit may have reached the server before a later step failed.
    if (fehler.beimServer && !_neu())
        freelancer_screen::freelancerNeuLaden(m_container, m_freelancer->id);
    // Created, but its answer unreadable: the list shows the new freelancer after its reload.
    if (fehler.erledigt && _neu()) {
        // Without a readable answer there is no id to open, so the way leads to the list. The
        // guard is released because the input has been stored and no longer counts as unsaved.
        m_container.invalidate(freelancerListeProvider);
        m_schutz.loese();
        m_container.read(navigationProvider.notifier()).geheZu(Bereich::freelancer);
    }
}

// Creates the freelancer first, since trades and skills need his id. A failed creation leaves by
// exception and ends in _gescheitert(); a failure after it only adds a note to the success
// message, because he exists by then.
QCoro::Task<> FreelancerFormular::_anlegen()
{
    const auto repository = m_container.read(freelancerRepositoryProvider);
    // The body is fixed once and captured by value. The request and the JSON text handed over
    // beside the key thus describe the same content, even if typing goes on meanwhile.
    const JsonObjekt alles = _jetzt().alles();
    const auto vorgang = [repository, alles](QString schluessel) { return repository->anlegen(alles, schluessel); };
    const FreelancerMitEinladung neu =
        co_await einmalig::einmalig(this, vorgang, m_schluessel, JsonWert(alles).alsJson());
    // From here on he exists, so the guard goes before the follow-up writes and their outcome no
    // longer matters for leaving.
    m_schutz.loese();

    const qint64 id = neu.freelancer.id;
    const GewerkWahlen gewerke = _gewerkeJetzt();
    const SkillWahlen skills = _skillsJetzt();
    QString notiz;
    // Both writes share one try: if the trades fail, the skills are not attempted, which is why
    // the note names both.
    try {
        if (einerAngehakt(gewerke)) {
            // The first argument is empty because a new freelancer has no earlier assignments to
            // carry over.
            const JsonListe liste = gewerkeNutzlast({}, idsVon(m_angeboteneGewerke), gewerke);
            co_await repository->gewerkeSpeichern(id, liste);
        }
        if (einerAngehakt(skills)) {
            const JsonListe liste = skillsNutzlast({}, idsVon(m_angeboteneSkills), skills);
            co_await repository->skillsSpeichern(id, liste);
        }
    } catch (const Abgebrochen &) {
        // A cancellation is no failed save. Passing it on keeps the message and the navigation
        // below from running.
        throw;
    } catch (const ApiException &e) {
        notiz = QStringLiteral("Gewerke/Einstufung nicht gespeichert: ") + e.displayMessage();
    } catch (const std::exception &) {
        notiz = QStringLiteral("Gewerke/Einstufung nicht gespeichert.");
    }
    neuLaden(id);
    QStringList meldung{QStringLiteral("Freelancer «") + neu.freelancer.name() + QStringLiteral("» angelegt.")};
    if (neu.einladung && !neu.einladung->meldung.isEmpty())
        meldung.append(neu.einladung->meldung);
    if (!notiz.isEmpty())
        meldung.append(notiz);
    aktion::melde(this, meldung.join(u' '));
    geheZuFreelancer(id);
}

// Sends up to three writes, each only if its part has changed, and moves that part's starting
// state forward after success. If the contact data is stored and the trades then fail, the next
// press finds the contact data unchanged and begins with the trades.
QCoro::Task<> FreelancerFormular::_aendern()
{
    const auto repository = m_container.read(freelancerRepositoryProvider);
    // A copy, because setzeFreelancer() can replace m_freelancer while a write is awaited.
    const Freelancer freelancer = *m_freelancer; // as the form holds him at the press
    const JsonObjekt aenderung = _jetzt().geaendertGegen(m_vorher);
    if (!aenderung.isEmpty()) {
        co_await repository->bearbeiten(freelancer.id, aenderung);
        m_vorher = _jetzt();
    }
    if (_gewerkeAnders()) {
        const JsonListe liste = gewerkeNutzlast(gewerkZuordnungen(freelancer), idsVon(m_angeboteneGewerke), _gewerkeJetzt());
        const Freelancer antwort = co_await repository->gewerkeSpeichern(freelancer.id, liste);
        // The new starting state comes from the server's answer, not from the form, so later
        // comparisons use what was really stored.
        m_gewerkeVorher = gewerkWahlAus(gewerkZuordnungen(antwort));
    }
    if (_skillsAnders()) {
        const JsonListe liste = skillsNutzlast(skillZuordnungen(freelancer), idsVon(m_angeboteneSkills), _skillsJetzt());
        const Freelancer antwort = co_await repository->skillsSpeichern(freelancer.id, liste);
        m_skillsVorher = skillWahlAus(skillZuordnungen(antwort));
    }
    neuLaden(freelancer.id);
    aktion::melde(this, QStringLiteral("Gespeichert."));
    geheZuFreelancer(freelancer.id);
}

// Used by the guard and by _abbrechen(). Without changes it answers yes at once and shows no
// question.
QCoro::Task<bool> FreelancerFormular::_darfGehen()
{
    if (!_etwasGeaendert())
        co_return true;
    const bool verwerfen = co_await formular_knoepfe::frageVerwerfen(this);
    co_return verwerfen;
}

QCoro::Task<> FreelancerFormular::_abbrechen()
{
    const bool darf = co_await _darfGehen();
    if (!darf)
        co_return;
    // A new form has no freelancer page to return to, so it goes back to the list.
    if (_neu()) {
        m_schutz.loese();
        m_container.read(navigationProvider.notifier()).geheZu(Bereich::freelancer);
    } else {
        geheZuFreelancer(m_freelancer->id);
    }
}

void FreelancerFormular::neuLaden(qint64 id)
{
    freelancer_screen::freelancerNeuLaden(m_container, id);
    m_container.invalidate(gewerkeProvider);
    m_container.invalidate(skillsProvider);
}

// Releases the guard before navigating; callers come here only when the input is stored, unchanged
// or given up.
void FreelancerFormular::geheZuFreelancer(qint64 id)
{
    m_schutz.loese();
    m_container.read(navigationProvider.notifier()).zeigeFreelancer(id);
}

} // namespace quorvel
