/*
 * Shows the master data of a demand and lets permitted users edit, save and delete it. The
 * permission switches between a read-only list and a form, and both are kept filled. The form's
 * working copy is spread over the text fields and m_gewerk, m_von and m_bis, while m_bedarf holds
 * the last demand received; saving sends only the difference between the two. Trades and schedule
 * come from observed providers and may arrive before or after the demand. Saving and deleting run
 * as coroutines that lock the form while the request runs and then invalidate the affected
 * providers, through which the new state comes back.
 */
#include "bedarf_karte.h"

#include "core/api/apiexception.h"
#include "core/format.h"
#include "core/parse.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/datumfeld.h"
#include "core/ui/feld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/farben.h"
#include "core/ui/karte.h"
#include "core/ui/kasten.h"
#include "core/ui/knopf.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"
#include "core/ui/trenner.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/personal/presentation/personal_providers.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/stammdaten/presentation/gewerk_providers.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int gewerkLadeHoehe = 3;

QWidget *bedarfKartenSpalte(QVBoxLayout *&spalte, int abstand = 0)
{
    auto *w = new QWidget;
    spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(abstand);
    return w;
}

// A framed, read-only field: the label above, the content in the input's frame.
QWidget *rahmenFeld(const QString &label, QWidget *inhalt)
{
    auto *rahmen = new Kasten({.kind = inhalt, .rand = farbe::rand, .innen = {12, 8, 12, 8}});
    return new FeldHuelle({.kind = rahmen, .label = label, .mitAbstand = true});
}

// Makes an empty text equal to a missing one, so that comparing dates does not report a change
// when one side holds null and the other an empty string.
std::optional<QString> ohneLeer(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

BedarfKarte::BedarfKarte(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("BedarfKarte"));
    auto *karte = new Karte({.titel = QStringLiteral("Der Bedarf")});
    m_lesend = new Beschreibungsliste;
    m_lesend->setObjectName(QStringLiteral("bedarf-lesend"));
    karte->inhalt()->addWidget(m_lesend);
    // The form has to exist before the observers below are registered, because their callbacks set
    // the visibility and content of its widgets.
    m_bearbeiten = baueBearbeiten();
    karte->inhalt()->addWidget(m_bearbeiten);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(karte);

    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) {
        m_darfBearbeiten = darf;
        m_lesend->setVisible(!darf);
        m_bearbeiten->setVisible(darf);
    }, m_container);
    // The callback ignores its argument: zeigeGewerke reads the provider itself, since zeige also
    // calls it without a value at hand.
    beobachte(this, gewerkeProvider, [this](const AsyncValue<QList<Gewerk>> &) { zeigeGewerke(); }, m_container);
    beobachte(this, zeitplanProvider(projektId), [this](const AsyncValue<Zeitplan> &plan) {
        // A state without a value, such as a failed load, leaves the last known plan in place, so
        // names already resolved do not fall back.
        if (plan.hasValue())
            m_plan = plan.value();
        zeigeZeitraum();
    }, m_container);
}

BedarfKarte::~BedarfKarte() = default;

// Builds every widget of the form, including alternatives that share one spot: progress bar, error
// field and selection for the trade, and the derived period or the date fields. zeigeGewerke and
// zeigeZeitraum decide which of them is visible.
QWidget *BedarfKarte::baueBearbeiten()
{
    QVBoxLayout *spalte = nullptr;
    QWidget *w = bedarfKartenSpalte(spalte);
    m_titel = new Feld({.label = QStringLiteral("Bezeichnung"), .platzhalter = QStringLiteral("z. B. Kamera 2")});
    m_titel->setObjectName(QStringLiteral("bedarf-bezeichnung"));
    spalte->addWidget(m_titel);

    m_gewerkLaedt = new QProgressBar;
    // A range from 0 to 0 puts a QProgressBar into its busy mode, which shows activity without a
    // percentage.
    static_cast<QProgressBar *>(m_gewerkLaedt)->setRange(0, 0);
    static_cast<QProgressBar *>(m_gewerkLaedt)->setTextVisible(false);
    m_gewerkLaedt->setFixedHeight(gewerkLadeHoehe);
    spalte->addWidget(m_gewerkLaedt);
    QVBoxLayout *fehler = nullptr;
    QWidget *fehlerInhalt = bedarfKartenSpalte(fehler);
    auto *fehlerZeile = new QHBoxLayout;
    m_gewerkFehlerText = absatz(QString(), Schrift::text(), QStringLiteral("bedarf-gewerk-fehler"));
    fehlerZeile->addWidget(m_gewerkFehlerText, 1);
    auto *erneut = new TextKnopf(QStringLiteral("Erneut"), [this] { m_container.invalidate(gewerkeProvider); });
    erneut->setObjectName(QStringLiteral("bedarf-gewerk-erneut"));
    fehlerZeile->addWidget(erneut);
    fehler->addLayout(fehlerZeile);
    m_gewerkFehler = rahmenFeld(QStringLiteral("Gewerk"), fehlerInhalt);
    spalte->addWidget(m_gewerkFehler);
    m_gewerkAuswahl = new AuswahlFeld({.label = QStringLiteral("Gewerk"),
                                       .onChanged = [this](const QString &wert) {
                                           // The option for no trade carries an empty string as
                                           // its value, which becomes nullopt here; other values
                                           // are the trade id as decimal text.
                                           m_gewerk = wert.isEmpty() ? std::nullopt : std::optional<qint64>(wert.toLongLong());
                                       },
                                       .mitAbstand = true});
    m_gewerkAuswahl->setObjectName(QStringLiteral("bedarf-gewerk-wahl"));
    spalte->addWidget(m_gewerkAuswahl);

    QVBoxLayout *abgeleitet = nullptr;
    QWidget *abgeleitetInhalt = bedarfKartenSpalte(abgeleitet, 2);
    m_abgeleitetNamen = absatz(QString(), Schrift::text(), QStringLiteral("bedarf-zeitraum-namen"));
    abgeleitet->addWidget(m_abgeleitetNamen);
    m_abgeleitetTage = absatz(QString(), Schrift::klein(), QStringLiteral("bedarf-zeitraum-tage"));
    abgeleitet->addWidget(m_abgeleitetTage);
    m_abgeleitet = rahmenFeld(QStringLiteral("Zeitraum"), abgeleitetInhalt);
    m_abgeleitet->setObjectName(QStringLiteral("bedarf-zeitraum-abgeleitet"));
    spalte->addWidget(m_abgeleitet);

    QVBoxLayout *daten = nullptr;
    m_daten = bedarfKartenSpalte(daten);
    m_vonFeld = new DatumFeld({.label = QStringLiteral("Von"),
                               .onChanged = [this](const std::optional<QString> &wert) { m_von = wert; },
                               .platzhalter = QStringLiteral("aus dem Projekt"),
                               .mitAbstand = true});
    m_vonFeld->setObjectName(QStringLiteral("bedarf-von"));
    m_bisFeld = new DatumFeld({.label = QStringLiteral("Bis"),
                               .onChanged = [this](const std::optional<QString> &wert) { m_bis = wert; },
                               .platzhalter = QStringLiteral("aus dem Projekt"),
                               .mitAbstand = true});
    m_bisFeld->setObjectName(QStringLiteral("bedarf-bis"));
    auto *reihe = new QHBoxLayout;
    reihe->setSpacing(Reihe::luecke);
    reihe->addWidget(m_vonFeld, 1);
    reihe->addWidget(m_bisFeld, 1);
    daten->addLayout(reihe);
    m_tage = new Feld({.label = QStringLiteral("Tage"),
                       .platzhalter = QStringLiteral("leer lassen, dann rechnet der Server"),
                       .hinweis = QStringLiteral("Halbe Tage sind möglich, z. B. 2,5"),
                       .zahl = true});
    m_tage->setObjectName(QStringLiteral("bedarf-tage"));
    daten->addWidget(m_tage);
    spalte->addWidget(m_daten);

    m_notiz = new Feld({.label = QStringLiteral("Notiz für euch"), .zeilen = 2});
    m_notiz->setObjectName(QStringLiteral("bedarf-notiz"));
    spalte->addWidget(m_notiz);
    m_speichern = new Knopf({.text = QStringLiteral("Speichern"), .art = KnopfArt::primaer});
    m_speichern->setObjectName(QStringLiteral("bedarf-speichern"));
    spalte->addWidget(m_speichern, 0, Qt::AlignLeft);
    spalte->addWidget(new Trenner);
    m_loeschen = new Knopf({.text = QStringLiteral("Bedarf löschen"), .art = KnopfArt::gefahr});
    m_loeschen->setObjectName(QStringLiteral("bedarf-loeschen"));
    spalte->addWidget(m_loeschen, 0, Qt::AlignLeft);
    // The two buttons were created without an action; this call gives them their first one. It
    // touches all input fields and therefore comes last.
    setzeBeschaeftigt(false);
    return w;
}

// The first demand fills the whole form. Later ones update only dates and days, so title, trade
// and notes keep what the form holds, even if the server reports something new.
void BedarfKarte::zeige(const Bedarf &bedarf)
{
    if (!m_bedarf) {
        m_titel->setzeText(bedarf.title);
        m_notiz->setzeText(bedarf.notes.value_or(QString()));
        m_gewerk = bedarf.tradeId;
        m_von = ohneLeer(bedarf.dateFrom);
        m_bis = ohneLeer(bedarf.dateTo);
        m_tageUrsprung = _tageText(bedarf.days);
        m_tage->setzeText(m_tageUrsprung);
    } else {
        // Dates and days follow the server while the user has left them as they were.
        const Bedarf &alt = *m_bedarf;
        // Two conditions must hold: the server value changed, and the form still holds the old
        // one. If the server moves the start while the user has already picked another day, the
        // user's day stays.
        if (ohneLeer(bedarf.dateFrom) != ohneLeer(alt.dateFrom) && m_von == ohneLeer(alt.dateFrom))
            m_von = ohneLeer(bedarf.dateFrom);
        if (ohneLeer(bedarf.dateTo) != ohneLeer(alt.dateTo) && m_bis == ohneLeer(alt.dateTo))
            m_bis = ohneLeer(bedarf.dateTo);
        // Days are compared as text because the field holds text. When the server goes from 2 to 3
        // and the field still shows the text for 2, it takes over the text for 3; a typed 2,5
        // stays.
        if (bedarf.days != alt.days && m_tage->text().trimmed() == _tageText(alt.days)) {
            m_tageUrsprung = _tageText(bedarf.days);
            m_tage->setzeText(m_tageUrsprung);
        }
    }
    // Must come after the comparison, because alt refers to the object that is overwritten here.
    m_bedarf = bedarf;
    m_vonFeld->setzeWert(m_von);
    m_bisFeld->setzeWert(m_bis);
    zeigeGewerke();
    zeigeZeitraum();
}

void BedarfKarte::zeigeGewerke()
{
    const AsyncValue<QList<Gewerk>> wert = m_container.read(gewerkeProvider);
    // Exactly one of the three widgets is visible: the bar with neither value nor error, the error
    // field with an error alone, the selection as soon as there is a value. A value together with
    // an error therefore still leaves the selection usable.
    m_gewerkLaedt->setVisible(!wert.hasValue() && !wert.hasError());
    m_gewerkFehler->setVisible(!wert.hasValue() && wert.hasError());
    m_gewerkAuswahl->setVisible(wert.hasValue());
    if (!wert.hasValue()) {
        if (wert.hasError())
            m_gewerkFehlerText->setText(
                AsyncViewBasis::fehlerText(wert.error(), QStringLiteral("Die Gewerke konnten nicht geladen werden.")));
        return;
    }
    QList<AuswahlOption> optionen{{QString(), QStringLiteral("– keins –")}};
    bool gefunden = false;
    for (const Gewerk &g : wert.value()) {
        gefunden = gefunden || (m_gewerk && g.id == *m_gewerk);
        optionen.append({QString::number(g.id), g.isActive ? g.name : g.name + QStringLiteral(" (stillgelegt)")});
    }
    // The chosen trade may be absent from the loaded list. It gets an entry of its own so that the
    // selection can show it: with the demand's trade name if there is one, otherwise for id 7 as
    // "Gewerk #7".
    if (m_gewerk && !gefunden) {
        const std::optional<QString> name = m_bedarf ? m_bedarf->tradeName : std::nullopt;
        optionen.append({QString::number(*m_gewerk), name.value_or(QStringLiteral("Gewerk #%1").arg(*m_gewerk))});
    }
    m_gewerkAuswahl->setzeOptionen(optionen);
    m_gewerkAuswahl->setzeWert(m_gewerk ? QString::number(*m_gewerk) : QString());
}

// A demand bound to the schedule yields the joined names of its bindings, taken from the plan or,
// until one is loaded, from the general formatter. A free demand yields its dates, where a missing
// end is replaced by the start. Without a start the result is empty, even if an end is set, and
// the caller shows a dash.
QString BedarfKarte::zeitraumText(const Bedarf &b, const std::optional<Zeitplan> &plan)
{
    if (b.haengtAmZeitplan()) {
        QStringList namen;
        for (const QString &s : b.bezug)
            namen.append(plan ? plan->benenne(s) : format::zeitbezug(s));
        return namen.join(QStringLiteral(", "));
    }
    if (b.dateFrom && !b.dateFrom->isEmpty())
        return format::zeitraum(b.dateFrom, b.dateTo ? b.dateTo : b.dateFrom);
    return {};
}

void BedarfKarte::zeigeZeitraum()
{
    // The plan can arrive before the first demand; zeige calls this method again once the demand
    // is stored.
    if (!m_bedarf)
        return;
    const Bedarf &b = *m_bedarf;
    const QString zeitraum = zeitraumText(b, m_plan);
    const QString strich = format::strich.toString();
    m_lesend->setzeEintraege({{QStringLiteral("Gewerk"), Beschreibungsliste::text(b.tradeName.value_or(strich))},
                              {QStringLiteral("Zeitraum"), Beschreibungsliste::text(zeitraum.isEmpty() ? strich : zeitraum)}});
    // Dates of a bound demand are derived, so the form shows them as text and hides the date and
    // day fields. _geaenderteFelder makes the same distinction and sends neither for such a
    // demand.
    const bool gebunden = b.haengtAmZeitplan();
    m_abgeleitet->setVisible(gebunden);
    m_daten->setVisible(!gebunden);
    m_abgeleitetNamen->setText(zeitraum.isEmpty() ? strich : zeitraum);
    // Only exactly 1 takes the singular; 0.5, 2 and a missing number all take the plural.
    m_abgeleitetTage->setText(format::tage(b.days) + (b.days == 1.0 ? QStringLiteral(" Tag") : QStringLiteral(" Tage"))
                              + QStringLiteral(", abgeleitet aus dem Zeitbezug. Zum Ändern dort die Auswahl anpassen."));
}

void BedarfKarte::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    for (Feld *f : {m_titel, m_tage, m_notiz})
        f->setzeGesperrt(beschaeftigt);
    m_gewerkAuswahl->setEnabled(!beschaeftigt);
    m_vonFeld->setzeAktiv(!beschaeftigt);
    m_bisFeld->setzeAktiv(!beschaeftigt);
    if (beschaeftigt) {
        // Without an action, a further click cannot start a second request while one is running.
        // The actions are set again when the form is released.
        m_speichern->setzeAktion({});
        m_loeschen->setzeAktion({});
    } else {
        m_speichern->setzeAktion([this] { m_scope.starte([this] { return _speichern(); }); });
        m_loeschen->setzeAktion([this] { m_scope.starte([this] { return _loeschen(); }); });
    }
}

QString BedarfKarte::_tageText(std::optional<double> tage)
{
    return tage ? format::tage(tage) : QString();
}

// Collects only what differs from the last received demand; an empty result means there is nothing
// to save. The title arrives already trimmed and tested by _speichern, and tage is the parsed
// content of the days field.
JsonObjekt BedarfKarte::_geaenderteFelder(const QString &titel, std::optional<double> tage) const
{
    JsonObjekt felder;
    if (!m_bedarf)
        return felder;
    const Bedarf &b = *m_bedarf;
    if (titel != b.title)
        felder.setze(QStringLiteral("title"), titel);
    if (m_gewerk != b.tradeId)
        felder.setze(QStringLiteral("trade_id"), m_gewerk.value_or(0));
    const QString notiz = m_notiz->text().trimmed();
    if (notiz != b.notes.value_or(QString()))
        felder.setze(QStringLiteral("notes"), notiz);
    if (b.haengtAmZeitplan())
        return felder;
    const bool tageGeaendert = m_tage->text().trimmed() != m_tageUrsprung;
    // Start, end and days are handled as a group: if none of them changed, none is sent; if one
    // did, both dates go along, with an empty string for a cleared one.
    if (m_von == ohneLeer(b.dateFrom) && m_bis == ohneLeer(b.dateTo) && !tageGeaendert)
        return felder;
    felder.setze(QStringLiteral("date_from"), m_von.value_or(QString()));
    felder.setze(QStringLiteral("date_to"), m_bis.value_or(QString()));
    // If only a date changed, the days known so far are sent with it, for example 2. If the field
    // was edited, its number counts; a cleared field gives no number, so the key is left out and
    // the server calculates, as the placeholder promises.
    const std::optional<double> days = tageGeaendert ? tage : b.days;
    if (days)
        felder.setze(QStringLiteral("days"), *days);
    return felder;
}

QCoro::Task<> BedarfKarte::_speichern()
{
    if (!m_bedarf)
        co_return;
    const QString titel = m_titel->text().trimmed();
    if (titel.isEmpty()) {
        aktion::melde(this, QStringLiteral("Bitte eine Bezeichnung für den Bedarf angeben."));
        co_return;
    }
    const JsonObjekt felder = _geaenderteFelder(titel, parse::asDouble(JsonWert(m_tage->text().trimmed())));
    if (felder.isEmpty()) {
        aktion::melde(this, QStringLiteral("Nichts geändert."));
        co_return;
    }
    // Copied because zeige can replace m_bedarf while the coroutine is suspended.
    const qint64 bedarfId = m_bedarf->id;
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(personalRepositoryProvider);
    auto speichern = repository->update(bedarfId, felder);
    ProviderContainer &container = m_container;
    const qint64 projektId = m_projektId;
    // Captures the container and the ids instead of this, so the lambda does not depend on the
    // card when it runs.
    const auto neuLesen = [&container, bedarfId, projektId] {
        container.invalidate(personalListProvider(projektId));
        container.invalidate(positionenProvider(projektId));
        container.invalidate(bedarfDetailProvider(bedarfId));
    };
    const std::optional<Bedarf> neu = co_await aktion::mitFehleranzeige(this, std::move(speichern), neuLesen);
    // Comes before the result is tested, so that the form is usable again after a failure too. In
    // that case the fields keep what the user typed.
    setzeBeschaeftigt(false);
    if (!neu)
        co_return;
    // The days the server computed show at once.
    m_tageUrsprung = _tageText(neu->days);
    m_tage->setzeText(m_tageUrsprung);
    m_container.invalidate(personalListProvider(m_projektId));
    m_container.invalidate(positionenProvider(m_projektId));
    m_container.invalidate(bedarfDetailProvider(bedarfId));
    aktion::melde(this, QStringLiteral("Änderungen gespeichert."));
}

// Deletes in up to two steps: a plain request first and, if the server answers open_requests, a
// second one with the force argument after another confirmation. geloescht carries the outcome of
// either step to the common end.
QCoro::Task<> BedarfKarte::_loeschen()
{
    if (!m_bedarf)
        co_return;
    // The id is fixed before the dialog opens, so the deletion applies to the demand the user was
    // asked about.
    const qint64 bedarfId = m_bedarf->id;
    const bool ja = co_await aktion::frageNach(
        this, QStringLiteral("Löschen"),
        QStringLiteral("«") + m_bedarf->title + QStringLiteral("» wird entfernt. Das lässt sich nicht rückgängig machen."),
        QStringLiteral("Bedarf löschen?"), true);
    if (!ja)
        co_return;
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(personalRepositoryProvider);
    bool geloescht = false;
    std::optional<ApiException> offen;
    try {
        co_await repository->destroy(bedarfId);
        geloescht = true;
    } catch (const ApiException &e) {
        // A 2xx whose answer could not be read: the demand is gone all the same.
        if (e.antwortUnlesbar())
            geloescht = true;
        else if (e.error() == QLatin1String("open_requests"))
            offen.emplace(e);
        else
            aktion::melde(this, e.displayMessage());
    } catch (const Abgebrochen &) {
        // A cancellation is passed on rather than reported to the user as an unexpected error.
        throw;
    } catch (const std::exception &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Unerwarteter Fehler beim Löschen eines Bedarfs: ")
                                               + QString::fromUtf8(e.what());
        aktion::melde(this, QStringLiteral("Unerwarteter Fehler. Es wurde nichts gelöscht."));
    }
    if (offen) {
        // The count comes from the error data and may be missing. 1 gives "läuft noch 1 Anfrage",
        // 3 gives "laufen noch 3 Anfragen", and no readable number gives "laufen noch Anfragen".
        const std::optional<qint64> anzahl = offen->data().isMap() ? parse::asInt(offen->data()["offen"]) : std::nullopt;
        const QString laufen = !anzahl   ? QStringLiteral("laufen noch Anfragen")
                               : *anzahl == 1 ? QStringLiteral("läuft noch 1 Anfrage")
                                              : QStringLiteral("laufen noch %1 Anfragen").arg(*anzahl);
        const bool trotzdem = co_await aktion::frageNach(
            this, QStringLiteral("Trotzdem löschen"),
            QStringLiteral("Zu diesem Bedarf ") + laufen + QStringLiteral(". Beim Löschen verfallen sie. Trotzdem löschen?"),
            QStringLiteral("Es laufen noch Anfragen"), true);
        if (trotzdem) {
            auto loeschen = repository->destroy(bedarfId, true);
            ProviderContainer &container = m_container;
            const qint64 projektId = m_projektId;
            // If the user declines, this is skipped and geloescht stays false, so the method ends
            // below without a success message.
            geloescht = co_await aktion::mitFehleranzeige(this, std::move(loeschen), [&container, projektId] {
                container.invalidate(personalListProvider(projektId));
                container.invalidate(positionenProvider(projektId));
            });
        }
    }
    setzeBeschaeftigt(false);
    if (!geloescht)
        co_return;
    // Unlike after saving, the detail provider is not invalidated, since the demand it would read
    // no longer exists. The navigation at the end leads back to the project's staff tab for the
    // same reason.
    m_container.invalidate(personalListProvider(m_projektId));
    m_container.invalidate(positionenProvider(m_projektId));
    aktion::melde(this, QStringLiteral("Bedarf gelöscht."));
    m_container.read(navigationProvider.notifier()).zeigeProjekt(m_projektId, Reiter::personal);
}

} // namespace quorvel
