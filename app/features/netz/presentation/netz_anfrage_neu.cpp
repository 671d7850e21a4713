/*
 * Shows a dialog that turns a search hit into a request to the partner firm. It first asks the
 * repository to prepare the request; the answer decides between the form and a choice of project,
 * and a failure shows its text instead. Choosing a project and going on loads the preparation
 * again with that project, until the form can be shown. Sending checks the entries, writes them
 * and closes the dialog on success, while a failure leaves the form as it is. The loading, error,
 * preparation and sending states are shared by baue, which draws the content, and setzeKnoepfe,
 * which sets the buttons to match.
 */
#include "netz_anfrage_neu.h"

#include "netz_anfragen_providers.h"

#include "core/api/apiexception.h"
#include "core/async/uhr.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/feld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int neuBreite = 460;
constexpr int neuHoehe = 600;

QWidget *grauerText(const QString &text, const char *schluessel = nullptr)
{
    return absatz(text, Schrift::klein(), schluessel ? QString::fromLatin1(schluessel) : QString());
}

} // namespace

NetzAnfrageNeuDialog::NetzAnfrageNeuDialog(NetzSucheAnfrage anfrage, NetzSucheTreffer treffer,
                                           ProviderContainer &container, QWidget *parent)
    : Dialogfenster(QStringLiteral("Anfrage im Netz stellen"), parent),
      m_anfrage(std::move(anfrage)),
      m_treffer(std::move(treffer)),
      m_container(container)
{
    setObjectName(QStringLiteral("netz-anfrage-neu"));
    m_spalte = rollInhalt(neuBreite, neuHoehe);
    // Missing ids and 0 count alike as no project, which leaves the text empty; the project choice
    // then starts on "bitte wählen". An id of 12 becomes "12", the form in which the select fields
    // hold their values.
    if (m_anfrage.projektId.value_or(0) > 0)
        m_projekt = QString::number(*m_anfrage.projektId);
    if (m_anfrage.positionId.value_or(0) > 0)
        m_position = QString::number(*m_anfrage.positionId);

    m_abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
    m_abbrechen->setObjectName(QStringLiteral("netz-neu-abbrechen"));
    knoepfe()->addWidget(m_abbrechen);
    // This button and the next are created without an action; setzeKnoepfe gives them one, and
    // shows them, as the state requires.
    m_weiter = new Knopf({.text = QStringLiteral("Weiter"), .art = KnopfArt::primaer}, this);
    m_weiter->setObjectName(QStringLiteral("netz-neu-weiter"));
    knoepfe()->addWidget(m_weiter);
    m_stellen = new Knopf({.text = QStringLiteral("Anfrage stellen"), .art = KnopfArt::primaer}, this);
    m_stellen->setObjectName(QStringLiteral("netz-neu-stellen"));
    knoepfe()->addWidget(m_stellen);
    // Loading comes last because it draws the dialog and sets all three buttons, which therefore
    // must exist already.
    starteLaden();
}

// Collects what the preparation needs from the search and the hit. The days are those of the
// search, not of the form, since loading again is offered only before the form has appeared.
NetzTexte NetzAnfrageNeuDialog::abfrage() const
{
    NetzTexte q{{QStringLiteral("firma_id"), QString::number(m_treffer.firmaId)},
                {QStringLiteral("kennung"), m_treffer.kennung},
                {QStringLiteral("name"), m_treffer.name},
                {QStringLiteral("stufe"), m_treffer.sichtstufe}};
    if (!m_anfrage.von.isEmpty())
        q.append({QStringLiteral("von"), m_anfrage.von});
    if (!m_anfrage.bis.isEmpty())
        q.append({QStringLiteral("bis"), m_anfrage.bis});
    if (m_anfrage.menge)
        q.append({QStringLiteral("menge"), QString::number(*m_anfrage.menge)});
    // A position is sent only along with its project; "0" is the select's value for no position
    // and is left out.
    if (!m_projekt.isEmpty()) {
        q.append({QStringLiteral("projekt"), m_projekt});
        if (m_position != u"0")
            q.append({QStringLiteral("position"), m_position});
    }
    return q;
}

void NetzAnfrageNeuDialog::starteLaden()
{
    m_scope.starte([this] { return laden(); });
}

// Loads the preparation and redraws twice: once for the waiting state, once for the result. It
// serves the first load as well as each one after a project was chosen.
QCoro::Task<> NetzAnfrageNeuDialog::laden()
{
    // The previous preparation is kept during the wait, so setzeKnoepfe can leave the button for
    // going on in place while a new one is fetched.
    m_laedt = true;
    m_ladeFehler.reset();
    baue();
    std::optional<QString> fehler;
    std::optional<NetzAnfrageVorbereitung> vorbereitung;
    try {
        const auto repository = m_container.read(netzAnfragenRepositoryProvider);
        NetzAnfrageVorbereitung geladen = co_await repository->vorbereiten(abfrage());
        vorbereitung = std::move(geladen);
    } catch (const ApiException &e) {
        fehler = e.displayMessage();
    }
    // The result stays in local variables until the dialog is known to be still open; a closed one
    // is neither changed nor redrawn.
    if (!offen())
        co_return;
    m_laedt = false;
    // Both are assigned, also when empty: a failure thus discards an earlier preparation, and a
    // success leaves no old error standing.
    m_vorbereitung = vorbereitung;
    m_ladeFehler = fehler;
    // Only a preparation that leads to the form replaces the dates and the position. Otherwise the
    // position from the search must survive for the next query. A preset position of 0 becomes "0"
    // and so selects the entry for none.
    if (m_vorbereitung && m_vorbereitung->kann) {
        m_von = m_vorbereitung->vorgaben.von;
        m_bis = m_vorbereitung->vorgaben.bis;
        m_position = QString::number(m_vorbereitung->vorgaben.position);
    }
    baue();
}

// Needs a loaded preparation; baue calls the two methods that use this text only when there is
// one.
QString NetzAnfrageNeuDialog::partnerText() const
{
    const auto &p = m_vorbereitung->partner;
    return p.ort.isEmpty() ? p.name : p.name + QStringLiteral(" (") + p.ort + u')';
}

void NetzAnfrageNeuDialog::baue()
{
    leereLayout(m_spalte);
    // These pointers belong to widgets of the previous content, which the line above removes. Only
    // the form sets them again, so they stay null in the other states.
    m_formFehler = nullptr;
    m_menge = m_referenz = m_bemerkung = nullptr;
    // Loading is asked first, because an earlier preparation may still be set during a reload and
    // would otherwise be drawn as if it were current.
    if (m_laedt) {
        m_spalte->addWidget(new Ladekreis, 0, Qt::AlignCenter);
    } else if (m_ladeFehler || !m_vorbereitung) {
        m_spalte->addWidget(
            absatz(m_ladeFehler.value_or(QStringLiteral("Die Anfrage ließ sich nicht vorbereiten.")), Schrift::text(),
                   QStringLiteral("netz-neu-fehler")));
    } else if (m_vorbereitung->kann) {
        baueFormular(*m_vorbereitung, m_spalte);
    } else {
        baueProjektwahl(*m_vorbereitung, m_spalte);
    }
    setzeKnoepfe();
}

void NetzAnfrageNeuDialog::baueFormular(const NetzAnfrageVorbereitung &v, QVBoxLayout *spalte)
{
    // The column is reused by both contents, so each sets its own spacing rather than relying on
    // what the other left.
    spalte->setSpacing(6);
    auto *artikel = textLabel(v.technik.name.isEmpty() ? QStringLiteral("Technik aus dem Netz") : v.technik.name,
                              TextStil{Schrift::titel().schrift, Schrift::text().farbe});
    artikel->setWordWrap(true);
    spalte->addWidget(artikel);
    spalte->addWidget(grauerText(QStringLiteral("bei ") + partnerText()));
    if (!v.sichtsatz.isEmpty()) {
        spalte->addWidget(grauerText(v.sichtsatz + QStringLiteral(" Gefragt werden kann trotzdem – der Partner prüft an "
                                                                  "seinem Bestand und antwortet."),
                                     "netz-neu-sichtsatz"));
    }
    spalte->addSpacing(8);
    // The message is created empty and out of sight above the fields; starteStellen fills and
    // shows it when an entry is refused.
    m_formFehler = new Meldung(QString(), MarkenArt::fehler);
    m_formFehler->setObjectName(QStringLiteral("netz-neu-formfehler"));
    m_formFehler->hide();
    spalte->addWidget(m_formFehler);

    const int jahreZurueck = 0; // the pickers start on 1 January of this year
    // Each change goes straight into `m_von`. A cleared date arrives as no value and becomes an
    // empty text, which starteStellen refuses; the same holds for the last day below.
    auto *von = new DatumZeile(jahreZurueck, QStringLiteral("Von"), m_von,
                               [this](const std::optional<QString> &t) { m_von = t.value_or(QString()); });
    von->setObjectName(QStringLiteral("netz-neu-von"));
    spalte->addWidget(von);
    auto *bis = new DatumZeile(jahreZurueck, QStringLiteral("Bis"), m_bis,
                               [this](const std::optional<QString> &t) { m_bis = t.value_or(QString()); });
    bis->setObjectName(QStringLiteral("netz-neu-bis"));
    spalte->addWidget(bis);

    // Quantity, reference and remark have no callback: their text is read from the fields when the
    // request is sent, so the pointers are kept.
    m_menge = new Feld({.text = QString::number(v.vorgaben.menge), .label = QStringLiteral("Menge"), .zahl = true});
    m_menge->setObjectName(QStringLiteral("netz-neu-menge"));
    spalte->addWidget(m_menge);
    const QString nummer = v.projekt ? v.projekt->nummer : QString();
    const QString name = v.projekt ? v.projekt->name : QString();
    spalte->addWidget(new FeldHinweis(QStringLiteral("Projekt: ") + nummer + QStringLiteral(" · ") + name));

    // The first entry stands for no position and carries "0", the value abfrage and stellen leave
    // out. A position with id 5 and quantity 3 gets the value "5" and a label starting with "3 ×
    // ".
    QList<AuswahlOption> positionen{{QStringLiteral("0"), QStringLiteral("– keine, Zumietung zum Projekt –")}};
    for (const NetzPositionWahl &p : v.positionen)
        positionen.append({QString::number(p.id), QString::number(p.menge) + QStringLiteral(" × ") + p.name});
    auto *position = new AuswahlFeld({.label = QStringLiteral("Position (freiwillig)"),
                                      .wert = m_position,
                                      .optionen = positionen,
                                      .onChanged = [this](const QString &wert) { m_position = wert; },
                                      .mitAbstand = true});
    position->setObjectName(QStringLiteral("netz-neu-position"));
    spalte->addWidget(position);

    m_referenz = new Feld({.text = v.vorgaben.referenz, .label = QStringLiteral("Eure Referenz (freiwillig)"), .max = 60});
    m_referenz->setObjectName(QStringLiteral("netz-neu-referenz"));
    spalte->addWidget(m_referenz);
    m_bemerkung = new Feld({.label = QStringLiteral("Bemerkung an den Partner (freiwillig)"), .zeilen = 3, .max = 500});
    m_bemerkung->setObjectName(QStringLiteral("netz-neu-bemerkung"));
    spalte->addWidget(m_bemerkung);
    spalte->addWidget(grauerText(QStringLiteral(
        "Der Partner antwortet in seiner Frist; schweigt er, verfällt die Anfrage von selbst. Mit einer Zusage ist noch "
        "nichts gebucht – erst euer Zuschlag und seine Bestätigung binden, und in euer Projekt übernehmt ihr die "
        "Zumietung selbst.")));
}

void NetzAnfrageNeuDialog::baueProjektwahl(const NetzAnfrageVorbereitung &v, QVBoxLayout *spalte)
{
    spalte->setSpacing(10);
    spalte->addWidget(grauerText(QStringLiteral("Die Anfrage an ") + partnerText()
                                 + QStringLiteral(" wird als Zumietung in einem Projekt geführt: dort stehen später Menge, "
                                                  "Preis und Summe, wenn ihr die Zusage übernehmt.")));
    if (v.projekte.isEmpty()) {
        spalte->addWidget(absatz(QStringLiteral("Es gibt noch kein laufendes Projekt. Legt zuerst eines an."), Schrift::text()));
        return;
    }
    // The first entry has an empty value, and an empty `m_projekt` is what keeps the button for
    // going on without an action.
    QList<AuswahlOption> projekte{{QString(), QStringLiteral("– bitte wählen –")}};
    for (const NetzProjektWahl &p : v.projekte)
        projekte.append({QString::number(p.id), p.text});
    auto *wahl = new AuswahlFeld({.label = QStringLiteral("Für welches Projekt?"),
                                  .wert = m_projekt,
                                  .optionen = projekte,
                                  .onChanged = [this](const QString &wert) {
                                      m_projekt = wert;
                                      // Only the buttons are set anew. Calling baue here would
                                      // clear the layout that holds the very select field whose
                                      // handler is running.
                                      setzeKnoepfe();
                                  }});
    wahl->setObjectName(QStringLiteral("netz-neu-projekt"));
    spalte->addWidget(wahl);
}

// Derives text, visibility and action of the buttons from the current state. An empty function
// takes the action away; it has to run after each change of the loading, sending or project state.
void NetzAnfrageNeuDialog::setzeKnoepfe()
{
    m_abbrechen->setText(m_ladeFehler ? QStringLiteral("Zurück zur Suche") : QStringLiteral("Abbrechen"));
    // While a request is being sent, cancelling has no action, so this button cannot close the
    // dialog before the outcome is known.
    m_abbrechen->setzeAktion(m_sendet ? std::function<void()>() : [this] { reject(); });
    const bool kann = !m_laedt && m_vorbereitung && m_vorbereitung->kann;
    const bool wahl = !m_laedt && m_vorbereitung && !m_vorbereitung->kann;
    m_stellen->setVisible(kann);
    m_stellen->setzeAktion(m_sendet ? std::function<void()>() : [this] { starteStellen(); });
    // Shown for the project choice and also while it is being reloaded, so it does not vanish on
    // being pressed. During the first load there is no preparation yet, and it stays out of sight.
    m_weiter->setVisible(wahl || (m_laedt && m_vorbereitung && !m_vorbereitung->kann));
    m_weiter->setzeAktion(m_projekt.isEmpty() || m_laedt ? std::function<void()>() : [this] { starteLaden(); });
}

// Checks the entries in order and shows only the first problem; nothing is sent until quantity and
// both days pass. The button leading here is visible only with the form, so the message widget
// exists.
void NetzAnfrageNeuDialog::starteStellen()
{
    if (!m_vorbereitung || m_sendet)
        return;
    static const QRegularExpression ziffern(QStringLiteral("^\\d+$"));
    const QString menge = m_menge ? m_menge->text().trimmed() : QString();
    // The pattern refuses "1,5", "-2" and an empty field. A number too large for 64 bits passes
    // it, but toLongLong then yields 0, which fails the comparison just as a typed 0 does.
    if (!ziffern.match(menge).hasMatch() || menge.toLongLong() < 1) {
        m_formFehler->setze(QStringLiteral("Bei «Menge» bitte eine ganze Zahl ab 1."), MarkenArt::fehler);
        m_formFehler->show();
        return;
    }
    if (m_von.isEmpty() || m_bis.isEmpty()) {
        m_formFehler->setze(QStringLiteral("Bitte Von und Bis eintragen."), MarkenArt::fehler);
        m_formFehler->show();
        return;
    }
    m_formFehler->hide();
    m_scope.starte([this] { return stellen(); });
}

QCoro::Task<> NetzAnfrageNeuDialog::stellen()
{
    const Arbeit arbeit(this);
    const NetzAnfrageVorbereitung &v = *m_vorbereitung;
    // Firm and article are taken from the preparation rather than from the search hit, so the
    // request names what was prepared and shown.
    NetzTexte daten{{QStringLiteral("firma_id"), QString::number(v.partner.firmaId)},
                    {QStringLiteral("kennung"), v.technik.kennung},
                    {QStringLiteral("name"), v.technik.name},
                    {QStringLiteral("von"), m_von},
                    {QStringLiteral("bis"), m_bis},
                    {QStringLiteral("menge"), QString::number(m_menge->text().trimmed().toLongLong())},
                    {QStringLiteral("projekt"), QString::number(v.projekt ? v.projekt->id : 0)}};
    if (m_position != u"0")
        daten.append({QStringLiteral("position"), m_position});
    daten.append({QStringLiteral("referenz"), m_referenz->text().trimmed()});
    daten.append({QStringLiteral("bemerkung"), m_bemerkung->text().trimmed()});
    // Set before the wait, and the buttons right after, so a second press finds no action and
    // starteStellen turns it away as well.
    m_sendet = true;
    setzeKnoepfe();
    QCoro::Task<QString> schreiben = netzAnfrageStellen(m_container, std::move(daten));
    const std::optional<QString> meldung = co_await aktion::mitFehleranzeige(this, std::move(schreiben));
    if (!offen())
        co_return;
    // The buttons get their actions back before the result is looked at, so after a failure the
    // user can correct the unchanged form and send again.
    m_sendet = false;
    setzeKnoepfe();
    if (!meldung)
        co_return;
    // The message comes before accept, while the dialog it is shown from is still open.
    aktion::melde(this, *meldung);
    accept();
}

// Gives true when the dialog was accepted, which stellen does after a successful write; cancelling
// rejects it and gives false.
QCoro::Task<bool> netzAnfrageNeu(QWidget *kontext, NetzSucheAnfrage anfrage, NetzSucheTreffer treffer,
                                 ProviderContainer &container)
{
    auto *dialog = new NetzAnfrageNeuDialog(std::move(anfrage), std::move(treffer), container, kontext->window());
    const int ergebnis = co_await Dialogfenster::zeigeUndEntsorge(dialog);
    co_return ergebnis == QDialog::Accepted;
}

} // namespace quorvel
