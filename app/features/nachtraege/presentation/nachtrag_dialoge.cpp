/*
 * Collects the input for a change order, writes it through the repository and hands the server's
 * answer to the awaiting caller. A show function creates the dialog, the template zeige waits
 * until it closes and reads its ergebnis, and the main button starts the write as a coroutine.
 * Each write keeps one order: set the busy flag, start the request from the current inputs, await
 * it, check that the dialog still exists and is open, clear the flag, then store ergebnis and
 * accept. Without an answer the dialog stays open for another try, unless the reload callback has
 * already rejected it.
 */
#include "nachtrag_dialoge.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/async/taskscope.h"
#include "core/async/uhr.h"
#include "core/format.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/dialog.h"
#include "core/ui/feld.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/verweis.h"
#include "features/belege/presentation/belege_aktion.h"
#include "features/nachtraege/presentation/nachtrag_providers.h"
#include "features/nachtraege/presentation/nachtrag_teile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quorvel::nachtrag_dialoge {

namespace {

constexpr int inhaltBreite = 432; // 480 with the dialog's margins
constexpr int maxHoehe = 600;
// Shared by the create and the edit dialog, so that a title entered in one meets the same limit in
// the other.
constexpr int titelLaenge = 190;

const QString notizHinweis = QStringLiteral("Nur intern, steht auf keinem Dokument.");

// The frame of the three: title, grey subtitle, scrolling content, buttons.
class NachtragDialog : public Dialogfenster
{
public:
    // Sets up what the subclasses build on: they append their fields to m_spalte and add their
    // main button through hauptKnopf. "Abbrechen" goes into the button row here, so it comes
    // before any main button. Its key derives from the dialog's, for example "nachtrag-anlegen"
    // gives "nachtrag-anlegen-abbrechen".
    NachtragDialog(const QString &titel, const QString &untertitel, const QString &schluessel, QWidget *parent,
                   ProviderContainer &container)
        : Dialogfenster(titel, parent), m_container(container)
    {
        setObjectName(schluessel);
        setFixedWidth(inhaltBreite + 48);
        m_spalte = rollInhalt(inhaltBreite, maxHoehe);
        m_spalte->setSpacing(10);
        QLabel *unter = absatz(untertitel, Schrift::klein(), QStringLiteral("dialog-untertitel"));
        m_spalte->addWidget(unter);
        m_abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
        m_abbrechen->setObjectName(schluessel + QStringLiteral("-abbrechen"));
        knoepfe()->addWidget(m_abbrechen);
    }

protected:
    // Adds the main button and runs its action in m_scope. The button keeps its own copy of
    // `aktion` and passes it on without using it up, so it can be pressed again after a failed
    // attempt.
    Knopf *hauptKnopf(const QString &text, const QString &schluessel, std::function<QCoro::Task<>()> aktion)
    {
        auto *k = new Knopf({.text = text,
                             .onPressed = [this, aktion = std::move(aktion)] { m_scope.starte(aktion); },
                             .art = KnopfArt::primaer},
                            this);
        k->setObjectName(schluessel);
        knoepfe()->addWidget(k);
        return k;
    }

    ProviderContainer &m_container;
    QVBoxLayout *m_spalte;
    TextKnopf *m_abbrechen;
    // Belongs to the base, so it is destroyed after the members of the subclass. A coroutine that
    // resumes late must therefore test its QPointer before it touches any field.
    TaskScope m_scope{QStringLiteral("Nachtragsdialog")};
};

// Creating a change order.
class AnlegenDialog final : public NachtragDialog
{
public:
    // `bezug` may be empty: then there is neither a choice of invoice nor the sentence about what
    // stays unchanged, and the change order is created without an invoice id. Otherwise the first
    // entry is preselected.
    AnlegenDialog(QWidget *parent, std::optional<QString> angebot, QList<BezugWahl> bezug, qint64 projektId,
                  const QString &projektLabel, ProviderContainer &container)
        : NachtragDialog(QStringLiteral("Nachtrag anlegen"), projektLabel, QStringLiteral("nachtrag-anlegen"), parent,
                         container),
          m_angebot(std::move(angebot)), m_bezug(std::move(bezug)), m_projektId(projektId)
    {
        if (!m_bezug.isEmpty()) {
            m_gewaehlt = m_bezug.first().id;
            QList<AuswahlOption> optionen;
            // The option's value is the id as decimal text, which waehle turns back into a number:
            // id 17 becomes "17" and then 17 again.
            for (const BezugWahl &w : m_bezug)
                optionen.append({QString::number(w.id), QStringLiteral("Rechnung ") + w.text});
            m_bezugFeld = new AuswahlFeld({.label = QStringLiteral("Bezug"),
                                           .wert = QString::number(*m_gewaehlt),
                                           .optionen = optionen,
                                           .onChanged = [this](const QString &wert) { waehle(wert); },
                                           .pflicht = true});
            m_bezugFeld->box()->setObjectName(QStringLiteral("nachtrag-bezug"));
            m_spalte->addWidget(m_bezugFeld);
        }
        m_titel = new Feld({.label = QStringLiteral("Bezeichnung"),
                            .platzhalter = QStringLiteral("Mehrarbeit Aufbau, zusätzliche Kameras"),
                            .max = titelLaenge,
                            .autofocus = true,
                            .mitAbstand = false});
        m_titel->einzeilig()->setObjectName(QStringLiteral("nachtrag-titel"));
        m_spalte->addWidget(m_titel);
        m_notiz = new Feld({.label = QStringLiteral("Notiz"), .hinweis = notizHinweis, .zeilen = 3, .mitAbstand = false});
        m_notiz->mehrzeilig()->setObjectName(QStringLiteral("nachtrag-notiz"));
        m_spalte->addWidget(m_notiz);
        if (!m_bezug.isEmpty()) {
            m_unveraendert = absatz(QString(), Schrift::klein(), QStringLiteral("nachtrag-unveraendert"));
            m_spalte->addWidget(m_unveraendert);
        }
        // The lambda is no coroutine itself, it only returns the task of the member function.
        // Nothing in the running task depends on the lambda's captures.
        m_anlegen = hauptKnopf(QStringLiteral("Anlegen"), QStringLiteral("nachtrag-anlegen-ok"), [this] { return anlegen(); });
        // Has to come last, because zeige uses both buttons and, where they exist, the invoice
        // field and the sentence below it.
        zeige();
    }

    // Set just before accept and read by the template zeige after closing; its type is also that
    // function's result type.
    std::optional<NachtragDetail> ergebnis;

private:
    // A choice made while a write runs is dropped, and zeige puts the field back to the invoice
    // that is being sent.
    void waehle(const QString &wert)
    {
        if (!m_beschaeftigt)
            m_gewaehlt = wert.toLongLong();
        zeige();
    }

    // Brings the controls in line with m_gewaehlt and m_beschaeftigt. It changes neither of them,
    // so it can be called after every change of state.
    void zeige()
    {
        if (m_bezugFeld) {
            // The argument of value_or is evaluated even when an invoice is chosen, so m_bezug
            // must not be empty here. The field exists only in that case.
            m_bezugFeld->setzeWert(QString::number(m_gewaehlt.value_or(m_bezug.first().id)));
            m_bezugFeld->setEnabled(!m_beschaeftigt);
        }
        if (m_unveraendert) {
            QString text = m_bezug.first().text;
            for (const BezugWahl &w : m_bezug) {
                if (m_gewaehlt && w.id == *m_gewaehlt)
                    text = w.text;
            }
            // Only the part before the first space is used as the invoice number: "R-17 Aufbau"
            // gives "R-17". A text without a space is taken whole.
            const QString rechnung = text.section(u' ', 0, 0);
            // Both values go into one arg call, which fills %1 and %2 in a single pass, so a
            // percent sign with a digit inside a number is not replaced again.
            m_unveraendert->setText(
                m_angebot ? QStringLiteral("Die Rechnung %1 und das Angebot %2 bleiben unverändert.").arg(rechnung, *m_angebot)
                          : QStringLiteral("Die Rechnung %1 bleibt unverändert.").arg(rechnung));
        }
        m_abbrechen->setEnabled(!m_beschaeftigt);
        // A missing choice blocks creation only when there are invoices to choose from.
        m_anlegen->setEnabled(!m_beschaeftigt && (m_bezug.isEmpty() || m_gewaehlt));
    }

    // Creates the change order once per press: a second start during a running write returns at
    // once. Inputs are copied before the first co_await, because the dialog may be gone when the
    // coroutine resumes.
    QCoro::Task<> anlegen()
    {
        if (m_beschaeftigt)
            co_return;
        m_beschaeftigt = true;
        zeige();
        const QPointer<AnlegenDialog> selbst(this);
        const auto repository = m_container.read(nachtragRepositoryProvider);
        const qint64 projektId = m_projektId;
        const std::optional<qint64> rechnung = m_bezug.isEmpty() ? std::nullopt : m_gewaehlt;
        const QString notiz = m_notiz->text();
        const QString titel = m_titel->text();
        // Built from the same copies as the request below, so the body handed to einmalig matches
        // what is sent. Whoever adds a field to the request must add it in both places.
        const QByteArray koerper = NachtragRepository::anlegenKoerper(rechnung, notiz, titel).alsJson();
        // Captures copies and no `this`, so the request does not depend on the dialog. The key
        // comes in from einmalig and must be passed on as it is.
        const auto vorgang = [repository, projektId, rechnung, notiz, titel](QString key) {
            return repository->anlegen(projektId, rechnung, notiz, key, titel);
        };
        QCoro::Task<NachtragDetail> schreiben = einmalig::einmalig(this, vorgang, m_pfand, koerper);
        // Created, but unreadable: the list shows it after its reload; the dialog has done its part.
        ProviderContainer &container = m_container;
        // Holds the container directly and not through the dialog, so the list is reloaded even if
        // the dialog no longer exists; only reject needs it alive. The container itself must
        // outlive the coroutine.
        const auto neuLesen = [selbst, &container, projektId] {
            nachtraegeNeuLaden(container, projektId);
            if (selbst)
                selbst->reject();
        };
        const std::optional<NachtragDetail> neu = co_await aktion::mitFehleranzeige(this, std::move(schreiben), neuLesen);
        // The pointer is tested first, since offen() is a call on this object. offen() is needed
        // as well: neuLesen may have rejected a dialog that still exists, and it must not be
        // accepted afterwards.
        if (!selbst || !offen())
            co_return;
        m_beschaeftigt = false;
        zeige();
        // With no answer the inputs remain and the button is usable again. ergebnis must be set
        // before accept, because the waiting caller reads it once the dialog has closed.
        if (neu) {
            ergebnis = neu;
            accept();
        }
    }

    std::optional<QString> m_angebot;
    QList<BezugWahl> m_bezug;
    qint64 m_projektId;
    std::optional<qint64> m_gewaehlt;
    bool m_beschaeftigt = false;
    // Made once per dialog and not per press, so a second attempt hands einmalig the same object
    // as the first.
    std::shared_ptr<einmalig::Schluesselpfand> m_pfand = std::make_shared<einmalig::Schluesselpfand>();
    // Stays null when m_bezug is empty, as does m_unveraendert; zeige tests both before use.
    AuswahlFeld *m_bezugFeld = nullptr;
    Feld *m_titel;
    Feld *m_notiz;
    QLabel *m_unveraendert = nullptr;
    Knopf *m_anlegen;
};

// Today's date as ISO text from the app's clock, used only when the change order brings no `heute`
// of its own.
QString heute()
{
    return format::alsIso(Uhr::aktuell().heute());
}

// Making the change order's offer or invoice.
class BelegDialog final : public NachtragDialog
{
public:
    // The subtitle is taken from `detail` before it is moved into m_d, because the base class is
    // initialised before the members. For the same reason untertitel is static: it runs before
    // this object's own members exist.
    BelegDialog(QWidget *parent, const QString &art, NachtragDetail detail, ProviderContainer &container)
        : NachtragDialog(art == u"angebot" ? QStringLiteral("Nachtragsangebot erstellen")
                                           : QStringLiteral("Nachtragsrechnung erstellen"),
                         untertitel(art, detail), QStringLiteral("nachtrag-beleg-") + art, parent, container),
          m_art(art), m_d(std::move(detail))
    {
        m_datum = m_d.heute.value_or(heute());
        // German if offered, else the first language, else an empty text: "en, fr" gives "en", and
        // an empty list gives no language at all.
        m_sprache = m_d.sprachen.contains(QStringLiteral("de")) ? QStringLiteral("de") : m_d.sprachen.value(0);
        // baue reads m_datum and m_sprache, and zeige uses the controls that baue creates, so this
        // order must stay.
        baue();
        zeige();
    }

    std::optional<NachtragBelegErgebnis> ergebnis;

private:
    // Any value other than "angebot" is treated as an invoice, here as in the constructor and in
    // untertitel.
    bool istAngebot() const { return m_art == u"angebot"; }

    // Falls back to the change order's own display text when the reference is missing or consists
    // only of spaces.
    static QString untertitel(const QString &art, const NachtragDetail &d)
    {
        const std::optional<QString> bezug = art == u"angebot" ? d.bezugTextAngebot : d.bezugTextRechnung;
        return bezug && !bezug->trimmed().isEmpty() ? bezug->trimmed() : d.anzeige();
    }

    // Builds the controls once, from top to bottom in the order shown. Texts and amounts come from
    // m_d and are not refreshed later; zeige handles only what changes while the dialog is open.
    void baue()
    {
        auto *reihe = new QWidget;
        auto *zeile = new QHBoxLayout(reihe);
        zeile->setContentsMargins(0, 0, 0, 0);
        zeile->setSpacing(12);
        m_datumFeld = new DatumFeld({.label = istAngebot() ? QStringLiteral("Angebotsdatum") : QStringLiteral("Rechnungsdatum"),
                                     .wert = m_datum,
                                     .onChanged = [this](const std::optional<QString> &w) {
                                         // An emptied date is not taken over: m_datum keeps the
                                         // last valid one, and zeige writes it back into the
                                         // field, so there is always a date to send.
                                         if (w)
                                             m_datum = *w;
                                         zeige();
                                     },
                                     .platzhalter = QStringLiteral("TT.MM.JJJJ"),
                                     .jahreZurueck = 5,
                                     .pflicht = true});
        m_datumFeld->setObjectName(QStringLiteral("nachtrag-datum"));
        zeile->addWidget(m_datumFeld, 1);
        QList<AuswahlOption> sprachen;
        for (const QString &code : m_d.sprachen)
            sprachen.append({code, beleg::sprachName(code)});
        m_spracheFeld = new AuswahlFeld({.label = QStringLiteral("Sprache"),
                                         .wert = m_sprache,
                                         .optionen = sprachen,
                                         .onChanged = [this](const QString &w) {
                                             if (!m_beschaeftigt)
                                                 m_sprache = w;
                                             zeige();
                                         }});
        m_spracheFeld->box()->setObjectName(QStringLiteral("nachtrag-sprache"));
        zeile->addWidget(m_spracheFeld, 1);
        m_spalte->addWidget(reihe);

        const std::optional<QString> bezug = istAngebot() ? m_d.bezugTextAngebot : m_d.bezugTextRechnung;
        auto *hinweise = new QWidget;
        hinweise->setObjectName(QStringLiteral("nachtrag-beleg-hinweise"));
        auto *kv = new QVBoxLayout(hinweise);
        kv->setContentsMargins(0, 0, 0, 0);
        kv->setSpacing(0);
        kv->addWidget(nachtrag_teile::kv(QStringLiteral("Art"), istAngebot() ? QStringLiteral("Nachtragsangebot")
                                                                             : QStringLiteral("Nachtragsrechnung")));
        // Left out when blank, without the fallback the subtitle has.
        if (bezug && !bezug->trimmed().isEmpty())
            kv->addWidget(nachtrag_teile::kv(QStringLiteral("Bezug"), *bezug));
        kv->addWidget(nachtrag_teile::kv(QStringLiteral("Netto"), format::euro(m_d.summen.netto), true));
        kv->addWidget(nachtrag_teile::kv(QStringLiteral("Umsatzsteuer"), format::euro(m_d.summen.steuer), true));
        kv->addWidget(nachtrag_teile::kv(QStringLiteral("Brutto"), format::euro(m_d.summen.brutto), true, true));
        m_spalte->addWidget(hinweise);

        m_spalte->addWidget(absatz(
            istAngebot() ? QStringLiteral("Festschreiben vergibt die nächste Angebotsnummer; danach ist das Angebot "
                                          "unveränderlich.")
                         : QStringLiteral("Festschreiben vergibt die nächste Rechnungsnummer; danach ist die Rechnung "
                                          "unveränderlich und die Positionen dieses Nachtrags sind gesperrt."),
            Schrift::klein(), QStringLiteral("nachtrag-festschreiben-hinweis")));

        auto *vorschauZeile = new QHBoxLayout;
        m_vorschau = new Verweis(QStringLiteral("Vorschau ansehen"), [this] { m_scope.starte([this] { return vorschau(); }); },
                                 KnopfEnde::weiter, 13.5);
        m_vorschau->setObjectName(QStringLiteral("nachtrag-vorschau"));
        vorschauZeile->addWidget(m_vorschau);
        vorschauZeile->addStretch(1);
        m_spalte->addLayout(vorschauZeile);

        // Only an invoice looks back at the offer. No offer gives an info message, an accepted one
        // just the reference line with "(angenommen)", an open one that line and a warning. None
        // of these blocks the invoice.
        if (!istAngebot()) {
            if (!m_d.angebot) {
                auto *m = new Meldung(QStringLiteral("Zu diesem Nachtrag gibt es kein Nachtragsangebot. Das ist in Ordnung, "
                                                     "wenn der Kunde schon zugestimmt hat."),
                                      MarkenArt::info);
                m->setObjectName(QStringLiteral("nachtrag-ohne-angebot"));
                m_spalte->addWidget(m);
            } else {
                const bool angenommen = m_d.angebot->angenommen();
                m_spalte->addWidget(absatz(QStringLiteral("Bezug: Nachtragsangebot ") + m_d.angebot->number
                                               + (angenommen ? QStringLiteral(" (angenommen)") : QString()),
                                           Schrift::klein(), QStringLiteral("nachtrag-angebot-bezug")));
                if (!angenommen) {
                    auto *m = new Meldung(QStringLiteral("Das Nachtragsangebot %1 ist noch nicht angenommen. Ihr könnt "
                                                         "trotzdem abrechnen.")
                                              .arg(m_d.angebot->number),
                                          MarkenArt::warn);
                    m->setObjectName(QStringLiteral("nachtrag-angebot-offen"));
                    m_spalte->addWidget(m);
                }
            }
        }
        // Goes with the rule in zeige that the main button stays disabled at zero positions; the
        // message tells the user why.
        if (m_d.anzahlPositionen == 0) {
            auto *m = new Meldung(QStringLiteral("Dieser Nachtrag hat noch keine Positionen."), MarkenArt::warn);
            m->setObjectName(QStringLiteral("nachtrag-ohne-positionen"));
            m_spalte->addWidget(m);
        }
        m_festschreiben = hauptKnopf(istAngebot() ? QStringLiteral("Nachtragsangebot festschreiben")
                                                  : QStringLiteral("Nachtragsrechnung festschreiben"),
                                     QStringLiteral("nachtrag-festschreiben"), [this] { return festschreiben(); });
    }

    // Derives all control states from the two flags: m_beschaeftigt for the write, m_laedt for the
    // preview. A running write locks everything, a running preview only its own link.
    void zeige()
    {
        m_datumFeld->setzeWert(m_datum);
        m_datumFeld->setzeAktiv(!m_beschaeftigt);
        // A language that is not in the list is shown as the first one offered, or as empty if
        // there is none.
        m_spracheFeld->setzeWert(m_d.sprachen.contains(m_sprache) ? m_sprache : m_d.sprachen.value(0));
        m_spracheFeld->setEnabled(!m_beschaeftigt);
        m_vorschau->setzeText(m_laedt ? QStringLiteral("Vorschau wird geladen …") : QStringLiteral("Vorschau ansehen"));
        m_vorschau->setEnabled(!m_beschaeftigt && !m_laedt);
        m_abbrechen->setEnabled(!m_beschaeftigt);
        m_festschreiben->setEnabled(!m_beschaeftigt && m_d.anzahlPositionen > 0);
    }

    // Loads and opens the preview without creating a result, so it needs neither a key nor a
    // reload, and the dialog stays open.
    QCoro::Task<> vorschau()
    {
        if (m_laedt)
            co_return;
        m_laedt = true;
        zeige();
        const QPointer<BelegDialog> selbst(this);
        const auto repository = m_container.read(nachtragRepositoryProvider);
        const qint64 id = m_d.id;
        const QString art = m_art;
        const belege_aktion::ByteLader laden = [repository, id, art] { return repository->vorschau(id, art); };
        // arg applies only to the second literal, since the call binds tighter than the plus.
        // Project 12 with number 3 gives "Nachtragsangebot-Vorschau-12-3.pdf".
        const QString name = (istAngebot() ? QStringLiteral("Nachtragsangebot") : QStringLiteral("Nachtragsrechnung"))
                             + QStringLiteral("-Vorschau-%1-%2.pdf").arg(m_d.projektId).arg(m_d.nr);
        co_await belege_aktion::dateiLadenUndOeffnen(this, laden, name);
        // offen() is not asked here, because what follows only resets the link and neither accepts
        // nor rejects the dialog.
        if (!selbst)
            co_return;
        m_laedt = false;
        zeige();
    }

    // Same course as AnlegenDialog::anlegen, with date and language copied at the press, so later
    // changes in the fields do not reach the running request.
    QCoro::Task<> festschreiben()
    {
        if (m_beschaeftigt)
            co_return;
        m_beschaeftigt = true;
        zeige();
        const QPointer<BelegDialog> selbst(this);
        const auto repository = m_container.read(nachtragRepositoryProvider);
        const qint64 id = m_d.id;
        const QString art = m_art;
        const QString datum = m_datum;
        const QString sprache = m_sprache;
        const QByteArray koerper = NachtragRepository::festschreibenKoerper(art, datum, sprache).alsJson();
        const auto vorgang = [repository, id, art, datum, sprache](QString key) {
            return repository->festschreiben(id, art, datum, key, sprache);
        };
        QCoro::Task<NachtragBelegErgebnis> schreiben = einmalig::einmalig(this, vorgang, m_pfand, koerper);
        ProviderContainer &container = m_container;
        const qint64 projektId = m_d.projektId;
        // Here the reload also names the change order itself, not just its project, because it is
        // an existing one that has changed.
        const auto neuLesen = [selbst, &container, projektId, id] {
            nachtraegeNeuLaden(container, projektId, id);
            if (selbst)
                selbst->reject();
        };
        const std::optional<NachtragBelegErgebnis> e = co_await aktion::mitFehleranzeige(this, std::move(schreiben), neuLesen);
        if (!selbst || !offen())
            co_return;
        m_beschaeftigt = false;
        zeige();
        // Runs before `e` is tested, so a failed attempt reloads as well. If the dialog was closed
        // meanwhile, the return above skips it; neuLesen has its own reload.
        nachtraegeNeuLaden(m_container, m_d.projektId, m_d.id);
        if (e) {
            ergebnis = e;
            accept();
        }
    }

    QString m_art;
    // A copy from the time of opening. Reloading does not update it, so the sums and the number of
    // positions shown stay as they were.
    NachtragDetail m_d;
    QString m_datum;
    QString m_sprache;
    bool m_beschaeftigt = false;
    bool m_laedt = false;
    std::shared_ptr<einmalig::Schluesselpfand> m_pfand = std::make_shared<einmalig::Schluesselpfand>();
    DatumFeld *m_datumFeld = nullptr;
    AuswahlFeld *m_spracheFeld = nullptr;
    Verweis *m_vorschau = nullptr;
    Knopf *m_festschreiben = nullptr;
};

// Editing title and note.
class BearbeitenDialog final : public NachtragDialog
{
public:
    // Keeps only the two ids from `detail`; the rest just fills the fields. A missing note appears
    // as empty text.
    BearbeitenDialog(QWidget *parent, NachtragDetail detail, ProviderContainer &container)
        : NachtragDialog(QStringLiteral("Nachtrag bearbeiten"), detail.name, QStringLiteral("nachtrag-bearbeiten"), parent,
                         container),
          m_id(detail.id),
          m_projektId(detail.projektId)
    {
        m_titel = new Feld({.text = detail.titel,
                            .label = QStringLiteral("Bezeichnung"),
                            .max = titelLaenge,
                            .autofocus = true,
                            .mitAbstand = false});
        m_titel->einzeilig()->setObjectName(QStringLiteral("nachtrag-titel"));
        m_spalte->addWidget(m_titel);
        m_notiz = new Feld({.text = detail.notiz.value_or(QString()),
                            .label = QStringLiteral("Notiz"),
                            .hinweis = notizHinweis,
                            .zeilen = 3,
                            .mitAbstand = false});
        m_notiz->mehrzeilig()->setObjectName(QStringLiteral("nachtrag-notiz"));
        m_spalte->addWidget(m_notiz);
        m_speichern = hauptKnopf(QStringLiteral("Speichern"), QStringLiteral("nachtrag-speichern"), [this] { return speichern(); });
    }

    std::optional<NachtragDetail> ergebnis;

private:
    // Changes the flag and both buttons together so they cannot drift apart. It needs m_speichern,
    // so it must not be called before the constructor has made the button.
    void setzeBeschaeftigt(bool an)
    {
        m_beschaeftigt = an;
        m_abbrechen->setEnabled(!an);
        m_speichern->setEnabled(!an);
    }

    QCoro::Task<> speichern()
    {
        if (m_beschaeftigt)
            co_return;
        setzeBeschaeftigt(true);
        const QPointer<BearbeitenDialog> selbst(this);
        const auto repository = m_container.read(nachtragRepositoryProvider);
        // Works on a known id and, unlike creating, uses no key from einmalig. Outer spaces are
        // cut, so " Kameras " is sent as "Kameras" and a note of spaces only as empty text.
        QCoro::Task<NachtragDetail> schreiben =
            repository->bearbeiten(m_id, m_notiz->text().trimmed(), m_titel->text().trimmed());
        // Saved, but its answer unreadable: the change order is read again and the dialog has done.
        ProviderContainer &container = m_container;
        const qint64 id = m_id;
        const qint64 projektId = m_projektId;
        const auto neuLesen = [selbst, &container, projektId, id] {
            nachtraegeNeuLaden(container, projektId, id);
            if (selbst)
                selbst->reject();
        };
        const std::optional<NachtragDetail> neu = co_await aktion::mitFehleranzeige(this, std::move(schreiben), neuLesen);
        if (!selbst || !offen())
            co_return;
        setzeBeschaeftigt(false);
        if (neu) {
            ergebnis = neu;
            accept();
        }
    }

    qint64 m_id;
    qint64 m_projektId;
    bool m_beschaeftigt = false;
    Feld *m_titel;
    Feld *m_notiz;
    Knopf *m_speichern;
};

// Waits for any dialog class that has an optional member `ergebnis` and returns that member's
// value, or nothing if the dialog was not accepted.
template<class D>
QCoro::Task<decltype(D::ergebnis)> zeige(D *dialog)
{
    DialogWeg weg{dialog};
    const int antwort = co_await zeigeDialog(dialog, KlickDaneben::bleibt);
    // The raw pointer may be dangling after the wait, so weg.dialog is tested before `dialog` is
    // used again.
    if (antwort != QDialog::Accepted || !weg.dialog)
        co_return std::nullopt;
    decltype(D::ergebnis) ergebnis = dialog->ergebnis;
    co_return ergebnis;
}

// The dialog gets the top-level window as parent, not the widget that was pressed. Qt deletes
// children with their parent, so a button that vanishes when its page is rebuilt would otherwise
// take the open dialog along.
QWidget *fensterVon(QWidget *kontext)
{
    return kontext ? kontext->window() : nullptr;
}

} // namespace

// The texts and the list come by value, because a coroutine keeps only references to reference
// parameters, and the caller's temporaries could be gone after the first wait. An empty result
// does not prove that nothing was created: the dialog is also rejected when the answer could not
// be read.
QCoro::Task<std::optional<NachtragDetail>> zeigeNachtragAnlegen(QWidget *kontext, std::optional<QString> angebotNummer,
                                                                QList<BezugWahl> bezugWahl, qint64 projektId,
                                                                QString projektLabel, ProviderContainer &container)
{
    auto *dialog = new AnlegenDialog(fensterVon(kontext), std::move(angebotNummer), std::move(bezugWahl), projektId,
                                     projektLabel, container);
    std::optional<NachtragDetail> neu = co_await zeige(dialog);
    co_return neu;
}

// `kontext` is used only before the first wait, so it may disappear while the dialog is open;
// `container` must live until the end.
QCoro::Task<std::optional<NachtragBelegErgebnis>> zeigeNachtragBeleg(QWidget *kontext, QString art, NachtragDetail detail,
                                                                     ProviderContainer &container)
{
    auto *dialog = new BelegDialog(fensterVon(kontext), art, std::move(detail), container);
    std::optional<NachtragBelegErgebnis> e = co_await zeige(dialog);
    co_return e;
}

// `detail` is the state used to fill the fields; the caller gets the server's new version back and
// has to replace its own copy with it.
QCoro::Task<std::optional<NachtragDetail>> zeigeNachtragBearbeiten(QWidget *kontext, NachtragDetail detail,
                                                                   ProviderContainer &container)
{
    auto *dialog = new BearbeitenDialog(fensterVon(kontext), std::move(detail), container);
    std::optional<NachtragDetail> neu = co_await zeige(dialog);
    co_return neu;
}

} // namespace quorvel::nachtrag_dialoge
