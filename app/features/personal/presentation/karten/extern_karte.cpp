/*
 * Switches one card between two views of the same demand: a form for typing in a person, and a
 * read-only entry of the one already entered. zeige stores the demand, and zeigeAnsicht picks the
 * view from it and the flags m_bearbeiten and m_geaendert. Saving and removing run as coroutines
 * in m_scope: they ask where needed, lock the card, call the repository, unlock and then
 * invalidate the providers. The result of the call is not stored here; the card takes on the new
 * state once zeige is called with the newer demand.
 */
#include "extern_karte.h"

#include "core/ui/aktion.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/feld.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"
#include "core/ui/telefontext.h"
#include "features/personal/presentation/personal_providers.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int externLabelBreite = 90;
constexpr qreal externLabelSchrift = 13;

// Gives back two things, the widget as the result and its layout through the reference, since the
// caller needs the one to place and the other to fill.
QWidget *externSpalte(QVBoxLayout *&spalte)
{
    auto *w = new QWidget;
    spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    return w;
}

} // namespace

ExternKarte::ExternKarte(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("ExternKarte"));
    auto *karte = new Karte({.titel = QStringLiteral("Ohne Portalzugang besetzen"),
                             .untertitel = QStringLiteral("wer keinen Zugang hat oder braucht")});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(karte);
    m_formular = _formular();
    m_eintrag = _eintrag();
    karte->inhalt()->addWidget(m_formular);
    karte->inhalt()->addWidget(m_eintrag);
    // Until the first zeige there is no demand to judge by, so the card starts with the form.
    m_eintrag->hide();
}

QWidget *ExternKarte::_formular()
{
    QVBoxLayout *spalte = nullptr;
    QWidget *formular = externSpalte(spalte);
    formular->setObjectName(QStringLiteral("extern-formular"));
    const auto feld = [this](const char *schluessel, const QString &label) {
        auto *f = new Feld({.label = label});
        f->setObjectName(QString::fromLatin1(schluessel));
        connect(f, &Feld::textGeaendert, this, [this] {
            // Only the first change since the last fill sets the flag and redraws; further
            // keystrokes find it set. The redraw is needed because zeigeAnsicht chooses the view
            // by this flag.
            if (!m_geaendert) {
                m_geaendert = true;
                zeigeAnsicht();
            }
        });
        return f;
    };
    m_vorname = feld("extern-vorname", QStringLiteral("Vorname"));
    m_nachname = feld("extern-nachname", QStringLiteral("Nachname"));
    m_telefon = feld("extern-telefon", QStringLiteral("Telefon"));
    m_telefon->einzeilig()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = feld("extern-email", QStringLiteral("E-Mail"));
    m_email->einzeilig()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_firma = feld("extern-firma", QStringLiteral("Firma"));
    spalte->addWidget(new Reihe({m_vorname, m_nachname}));
    spalte->addWidget(new Reihe({m_telefon, m_email}));
    spalte->addWidget(m_firma);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->setSpacing(8);
    m_eintragen = new Knopf({.text = QStringLiteral("Eintragen und besetzen"), .art = KnopfArt::primaer});
    m_eintragen->setObjectName(QStringLiteral("extern-eintragen"));
    knoepfe->addWidget(m_eintragen);
    m_abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] {
        // _ausBedarf puts the demand's values back and clears m_geaendert; with m_bearbeiten
        // cleared too, zeigeAnsicht can return to the entry. Were either flag left set, the form
        // would stay.
        _ausBedarf();
        m_bearbeiten = false;
        zeigeAnsicht();
    });
    m_abbrechen->setObjectName(QStringLiteral("extern-abbrechen"));
    knoepfe->addWidget(m_abbrechen);
    knoepfe->addStretch(1);
    spalte->addLayout(knoepfe);
    auto *hinweis = new Hinweis(QStringLiteral("Nur der Nachname ist Pflicht. Die Person bekommt keine Anfrage und keinen "
                                               "Zugang – sie steht nur in Dispo und Unterlagen."));
    hinweis->setContentsMargins(0, 10, 0, 0);
    spalte->addWidget(hinweis);
    return formular;
}

QWidget *ExternKarte::_eintrag()
{
    QVBoxLayout *spalte = nullptr;
    QWidget *eintrag = externSpalte(spalte);
    eintrag->setObjectName(QStringLiteral("extern-eintrag"));
    m_werte = new Beschreibungsliste;
    m_werte->setzeBeschriftung(externLabelBreite, externLabelSchrift);
    spalte->addWidget(m_werte);
    auto *hinweis = new Hinweis(QStringLiteral("Der Bedarf gilt als besetzt. Anfragen laufen darüber nicht – anrufen müsst "
                                               "ihr selbst. In der Dispo steht die Person mit dem Vermerk «ohne "
                                               "Portalzugang»."));
    hinweis->setContentsMargins(0, 10, 0, 0);
    spalte->addWidget(hinweis);
    spalte->addSpacing(8);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->setSpacing(8);
    m_entfernen = new Knopf({.text = QStringLiteral("Eintrag entfernen")});
    m_entfernen->setObjectName(QStringLiteral("extern-entfernen"));
    knoepfe->addWidget(m_entfernen);
    m_aendern = new TextKnopf(QStringLiteral("Ändern"), [this] {
        // The fields are filled from the latest demand before m_bearbeiten is set, because from
        // then on zeige leaves them alone.
        _ausBedarf();
        m_bearbeiten = true;
        zeigeAnsicht();
    });
    m_aendern->setObjectName(QStringLiteral("extern-aendern"));
    knoepfe->addWidget(m_aendern);
    knoepfe->addStretch(1);
    spalte->addLayout(knoepfe);
    return eintrag;
}

void ExternKarte::zeige(const Bedarf &bedarf)
{
    // The demand is stored even while the fields are held back, so that "Abbrechen" goes back to
    // the newest values and not to those from when the typing began.
    m_bedarf = bedarf;
    if (!m_geaendert && !m_bearbeiten)
        _ausBedarf();
    zeigeAnsicht();
}

void ExternKarte::_ausBedarf()
{
    m_geaendert = false;
    if (!m_bedarf)
        return;
    m_vorname->setzeText(m_bedarf->extFirstName.value_or(QString()));
    m_nachname->setzeText(m_bedarf->extName.value_or(QString()));
    m_firma->setzeText(m_bedarf->extCompany.value_or(QString()));
    m_email->setzeText(m_bedarf->extEmail.value_or(QString()));
    m_telefon->setzeText(m_bedarf->extPhone.value_or(QString()));
}

void ExternKarte::zeigeAnsicht()
{
    if (!m_bedarf)
        return;
    const Bedarf &b = *m_bedarf;
    // The entry needs all three: a person entered by hand, no change under way and nothing typed.
    // A demand that arrives with an entry while the user is typing therefore leaves the form open.
    const bool eintrag = b.istExternBesetzt() && !m_bearbeiten && !m_geaendert;
    if (eintrag) {
        QString name = b.externName();
        if (b.extCompany && !b.extCompany->isEmpty())
            name += QStringLiteral(" · ") + *b.extCompany;
        QList<BeschreibungsEintrag> zeilen{{QStringLiteral("Name"), Beschreibungsliste::text(name)}};
        if (b.extPhone && !b.extPhone->isEmpty()) {
            auto *telefon = new TelefonText(*b.extPhone);
            telefon->setObjectName(QStringLiteral("extern-telefon-text"));
            zeilen.append({QStringLiteral("Telefon"), telefon});
        }
        if (b.extEmail && !b.extEmail->isEmpty())
            zeilen.append({QStringLiteral("E-Mail"), Beschreibungsliste::text(*b.extEmail)});
        m_werte->setzeEintraege(zeilen);
    }
    // The entry first hides the form, so that the card never shows both at once.
    m_formular->setVisible(!eintrag);
    m_eintrag->setVisible(eintrag);
    m_abbrechen->setVisible(m_bearbeiten);
    // This also gives the buttons their actions for the first time, as the constructor sets none;
    // before a demand has come, a click on them starts nothing.
    setzeBeschaeftigt(m_beschaeftigt);
}

void ExternKarte::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    for (Feld *f : {m_vorname, m_nachname, m_telefon, m_email, m_firma})
        f->setzeGesperrt(beschaeftigt);
    if (beschaeftigt) {
        // With an empty action a button has nothing to start, so a second save or removal cannot
        // begin while one is running.
        m_eintragen->setzeAktion({});
        m_entfernen->setzeAktion({});
    } else {
        m_eintragen->setzeAktion([this] { m_scope.starte([this] { return _eintragen(); }); });
        m_entfernen->setzeAktion([this] { m_scope.starte([this] { return _entfernen(); }); });
    }
    m_abbrechen->setEnabled(!beschaeftigt);
    m_aendern->setEnabled(!beschaeftigt);
}

QCoro::Task<> ExternKarte::_eintragen()
{
    if (!m_bedarf)
        co_return;
    const QString nachname = m_nachname->text().trimmed();
    if (nachname.isEmpty()) {
        aktion::melde(this, QStringLiteral("Bitte einen Nachnamen angeben."));
        co_return;
    }
    // A copy, because zeige may replace m_bedarf while the question is open; the id that is sent
    // stays that of the demand the user was asked about.
    const Bedarf bedarf = *m_bedarf;
    if (bedarf.crewId) {
        const QString text = QStringLiteral("Der Bedarf ist mit ") + bedarf.crewName.value_or(QStringLiteral("einem Freelancer"))
                             + QStringLiteral(" besetzt. Ein Eintrag von Hand nimmt diese Besetzung weg.");
        const bool ja = co_await aktion::frageNach(this, QStringLiteral("Ersetzen"), text,
                                                   QStringLiteral("Bestehende Besetzung ersetzen?"));
        if (!ja)
            co_return;
    }
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(personalRepositoryProvider);
    auto eintragen = repository->assignExternal(bedarf.id, nachname, m_vorname->text().trimmed(),
                                                m_firma->text().trimmed(), m_email->text().trimmed(),
                                                m_telefon->text().trimmed());
    // neuLesen is handed on and may be called when the card is gone, so it holds a QPointer, which
    // is null by then, and not this.
    const QPointer<ExternKarte> selbst(this);
    const auto neuLesen = [selbst] {
        if (selbst)
            selbst->_aktualisieren();
    };
    const std::optional<Bedarf> neu = co_await aktion::mitFehleranzeige(this, std::move(eintragen), neuLesen);
    setzeBeschaeftigt(false);
    // No value means the call did not succeed: the typed text and the flags stay, and the user can
    // try again.
    if (!neu)
        co_return;
    // Both flags must be cleared before the reread demand arrives, since zeige refills the fields
    // only when neither is set. m_bedarf is still the former demand here, so after a first entry
    // the form stays until the newer one comes.
    m_bearbeiten = false;
    m_geaendert = false;
    zeigeAnsicht();
    _aktualisieren();
    aktion::melde(this, QStringLiteral("Bedarf ist besetzt."));
}

QCoro::Task<> ExternKarte::_entfernen()
{
    if (!m_bedarf)
        co_return;
    // Taken before the question, during which m_bedarf may change.
    const qint64 bedarfId = m_bedarf->id;
    const bool ja = co_await aktion::frageNach(this, QStringLiteral("Entfernen"), QStringLiteral("Der Bedarf ist danach wieder offen."),
                                               QStringLiteral("Eintrag entfernen?"), true);
    if (!ja)
        co_return;
    setzeBeschaeftigt(true);
    const auto repository = m_container.read(personalRepositoryProvider);
    auto entfernen = repository->clearExternal(bedarfId);
    const QPointer<ExternKarte> selbst(this);
    const auto neuLesen = [selbst] {
        if (selbst)
            selbst->_aktualisieren();
    };
    const std::optional<Bedarf> neu = co_await aktion::mitFehleranzeige(this, std::move(entfernen), neuLesen);
    setzeBeschaeftigt(false);
    if (!neu)
        co_return;
    // The flags need no reset: the button sits in the entry view, which is shown only while both
    // are clear.
    _aktualisieren();
    aktion::melde(this, QStringLiteral("Eintrag entfernt."));
}

void ExternKarte::_aktualisieren()
{
    if (!m_bedarf)
        return;
    // The first two providers are keyed by the demand's id, the last two by the project's, so that
    // views of the whole project follow the changed staffing as well.
    m_container.invalidate(bedarfDetailProvider(m_bedarf->id));
    m_container.invalidate(kandidatenProvider(m_bedarf->id));
    m_container.invalidate(personalListProvider(m_projektId));
    m_container.invalidate(positionenProvider(m_projektId));
}

} // namespace quorvel
