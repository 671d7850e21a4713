/*
 * Keeps the typed settings apart from the widgets that edit them: fields and switches write into
 * members such as _felder and _schalter, and _jetzt gathers these into one EinstellungenFelder. A
 * tab click goes through waehle, which stores the choice in _reiter, to zeigeReiter, which swaps
 * the page in m_flaeche and has eigenerReiter build an own tab on its first showing. gezeigt
 * translates the stored choice into an index that fits the tabs on offer at that moment. The
 * constructor creates the tab bar and the page stack first, because zeigeReiter and the network
 * watch work on both.
 */
#include "einstellungen_formular.h"

#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/geheimfeld.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/reihe.h"
#include "core/ui/reiterleiste.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/providers/beobachten.h"
#include "features/datenimport/presentation/import_inhalt.h"
#include "features/netz/presentation/netz_inhalt.h"
#include "features/netz/presentation/netz_providers.h"
#include "verwaltung_providers.h"

#include <QLabel>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

// The firm's own tabs, before the hosted ones.
const QStringList eigeneReiter{
    QStringLiteral("Firma"),
    QStringLiteral("Preise und Nummern"),
    QStringLiteral("Angebote und Dokumente"),
    QStringLiteral("E-Mail"),
    QStringLiteral("Verfügbarkeit und Webseite"),
    QStringLiteral("Dateien"),
};

// Two columns of cards side by side from this width on, this far apart.
constexpr int zweiAb = 900;
constexpr int zweiLuecke = 18;

QWidget *kartenSpalte(const QList<QWidget *> &karten)
{
    auto *spalte = new QWidget;
    auto *layout = new QVBoxLayout(spalte);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *karte : karten)
        layout->addWidget(karte);
    // Takes up the spare height, so the cards of the shorter column stay at the top instead of
    // being stretched.
    layout->addStretch(1);
    return spalte;
}

} // namespace

// The members start in their declaration order, and each step needs the one before: the settings,
// then _vorher read from them, then the editable copies taken from _vorher. Reordering the
// declarations in the header would read members that are not yet built.
EinstellungenFormular::EinstellungenFormular(Einstellungen einstellungen, QWidget *parent, ProviderContainer &container)
    : QWidget(parent),
      m_container(container),
      m_einstellungen(std::move(einstellungen)),
      _vorher(EinstellungenFelder::aus(m_einstellungen)),
      _felder(_vorher.texte),
      _versandweg(_vorher.text(QStringLiteral("mail_method"))),
      _verschluesselung(_vorher.text(QStringLiteral("smtp_secure"))),
      _schalter(_vorher.schalter)
{
    setObjectName(QStringLiteral("einstellungen"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    QLabel *titel = textLabel(QStringLiteral("Einstellungen"), Schrift::titelGross());
    titel->setContentsMargins(20, 16, 20, 8);
    spalte->addWidget(titel);
    // The label above has the same name as the method titel(), hence the explicit this->.
    m_leiste = new ReiterLeiste(this->titel(), {}, gezeigt(), [this](int index) { waehle(index); });
    auto *leistenRand = new QVBoxLayout;
    leistenRand->setContentsMargins(12, 0, 12, 0);
    leistenRand->addWidget(m_leiste);
    spalte->addLayout(leistenRand);
    m_flaeche = new QStackedLayout;
    spalte->addLayout(m_flaeche, 1);
    // One empty place per own tab has to exist before zeigeReiter runs, because eigenerReiter
    // reads and writes the list by index.
    for (qsizetype i = 0; i < eigeneReiter.size(); ++i)
        m_eigene.append(nullptr);
    zeigeReiter();

    // "Netz" is offered while the network state is known (also while it reloads, and after a
    // failed reload that kept one); watching it loads it.
    beobachte(
        this, netzProvider,
        [this](const AsyncValue<std::optional<NetzStand>> &wert) {
            // Two levels can be empty: no value at all gives a null pointer, and a value without a
            // network state gives an empty optional. Both mean that "Netz" is not offered.
            const auto *stand = wert.valueOrNull();
            const bool netz = stand && stand->has_value();
            if (netz == m_netz)
                return;
            m_netz = netz;
            // The number of tabs has changed, so the index is worked out anew: a chosen "Import"
            // moves from 6 to 7 when "Netz" appears, and back when it goes.
            m_leiste->setze(this->titel(), {}, gezeigt());
            zeigeReiter();
        },
        m_container);

    // After a save the settings load anew: a new reading replaces this form, a failed one
    // leaves it standing, which then takes input again.
    beobachte(
        this, einstellungenProvider, [this](const AsyncValue<Einstellungen> &wert) { folgeNeuLaden(wert); },
        m_container);
    meldeSchutz();
}

EinstellungenFelder EinstellungenFormular::_jetzt() const
{
    EinstellungenFelder jetzt;
    for (const QString &schluessel : EinstellungenFelder::textSchluessel)
        jetzt.texte.insert(schluessel, _felder.value(schluessel).trimmed());
    jetzt.texte.insert(QStringLiteral("mail_method"), _versandweg);
    jetzt.texte.insert(QStringLiteral("smtp_secure"), _verschluesselung);
    jetzt.schalter = _schalter;
    // The password is passed on exactly as typed, since spaces may belong to it, whereas the text
    // fields and the token are trimmed.
    jetzt.smtpPasswort = _smtpPasswort;
    jetzt.abholToken = _abholToken.trimmed();
    jetzt.tokenLoeschen = _tokenLoeschen;
    return jetzt;
}

QStringList EinstellungenFormular::titel() const
{
    QStringList alle = eigeneReiter;
    if (m_netz)
        alle.append(QStringLiteral("Netz"));
    alle.append(QStringLiteral("Import"));
    return alle;
}

int EinstellungenFormular::gezeigt() const
{
    const int import = int(titel().size()) - 1;
    // Without "Netz" there are seven titles and "Import" is index 6, with it eight and index 7.
    // importReiter is far above both and is cut down to the last tab. A chosen 6 whose "Netz" has
    // gone lands on "Import" as well.
    return std::clamp(_reiter, 0, import);
}

void EinstellungenFormular::waehle(int index)
{
    const int import = int(titel().size()) - 1;
    // A click on the last tab stores the marker instead of its index, because that index shifts
    // with "Netz".
    const int neu = index == import ? importReiter : index;
    if (neu == _reiter)
        return;
    _reiter = neu;
    zeigeReiter();
    // The own tabs start again at their top.
    for (const QPointer<QWidget> &reiter : std::as_const(m_eigene)) {
        // The cast gives null for tabs that were not built yet, so those are passed over.
        if (auto *rolle = qobject_cast<RollSeite *>(reiter.data()))
            rolle->verticalScrollBar()->setValue(0);
    }
}

void EinstellungenFormular::zeigeReiter()
{
    const int index = gezeigt();
    m_leiste->setzeAktiv(index);
    const bool import = index == int(titel().size()) - 1;
    if (import) {
        // Deleting through the QPointer also sets it to null, so the next choice of "Netz" finds
        // it empty and builds a new page. Deleting when there is no page does nothing.
        delete m_netzInhalt;
        if (!m_import) {
            m_import = new ImportInhalt(nullptr, m_container);
            m_flaeche->addWidget(m_import);
        }
        m_flaeche->setCurrentWidget(m_import);
        return;
    }
    // The import page goes with everything it held (the click came from the tab bar, not from it).
    delete m_import;
    if (m_netz && index == netzReiter) {
        if (!m_netzInhalt) {
            m_netzInhalt = new NetzInhalt(nullptr, m_container);
            m_flaeche->addWidget(m_netzInhalt);
        }
        m_flaeche->setCurrentWidget(m_netzInhalt);
        return;
    }
    // Here the index is 0 to 5, since "Import" and "Netz" have returned above.
    m_flaeche->setCurrentWidget(eigenerReiter(index));
    // The network tab, too, starts afresh from the provider's state when it is chosen again.
    delete m_netzInhalt;
}

QWidget *EinstellungenFormular::eigenerReiter(int index)
{
    if (m_eigene.at(index))
        return m_eigene.at(index);
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(20, 16, 20, 32);
    spalte->setSpacing(0);
    // Starts with the current messages, so a tab first opened after a failed save shows the same
    // errors as the others.
    auto *fehler = new Fehlerkasten(_fehler);
    fehler->setObjectName(QStringLiteral("einstellungen-fehler"));
    m_fehlerKaesten.append(fehler);
    spalte->addWidget(fehler);
    switch (index) {
    case 0:
        baueFirma(spalte);
        break;
    case 1:
        bauePreise(spalte);
        break;
    case 2:
        baueAngebote(spalte);
        break;
    case 3:
        baueEmail(spalte);
        break;
    case 4:
        baueVerfuegbarkeit(spalte);
        break;
    default:
        baueDateien(spalte);
        break;
    }
    auto *speichern = new Knopf({.text = QStringLiteral("Einstellungen speichern"), .art = KnopfArt::primaer});
    speichern->setObjectName(QStringLiteral("einstellungen-speichern"));
    m_speicherKnoepfe.append(speichern);
    spalte->addSpacing(6);
    spalte->addWidget(speichern, 0, Qt::AlignLeft);
    spalte->addStretch(1);
    auto *seite = new RollSeite(inhalt);
    seite->setObjectName(QStringLiteral("einstellungen-reiter-%1").arg(index));
    m_eigene[index] = seite;
    m_flaeche->addWidget(seite);
    // Comes after the error box and the button are registered, so a tab built while a save is
    // running shows that state at once.
    zeigeStand();
    return seite;
}

Feld *EinstellungenFormular::_f(const QString &schluessel, const QString &label, EinstellungsFeldArt art)
{
    // Catches a mistyped key in debug builds. What is typed under a key outside textSchluessel
    // would be kept in _felder, but _jetzt would not collect it.
    Q_ASSERT(_felder.contains(schluessel));
    auto *feld = new Feld({.text = _felder.value(schluessel),
                           .label = label,
                           .platzhalter = art.platzhalter,
                           .hinweis = art.hinweis,
                           .zeilen = art.zeilen,
                           .zahl = art.zahl});
    feld->eingabe()->setObjectName(schluessel);
    // Stores the raw text at every change; trimming waits until _jetzt, so a space typed between
    // two words is not lost while typing.
    connect(feld, &Feld::textGeaendert, this, [this, schluessel](const QString &text) { _felder.insert(schluessel, text); });
    return feld;
}

Haken *EinstellungenFormular::_haken(const QString &schluessel, const QString &text)
{
    // A switch missing from the loaded values starts as off.
    auto *haken = new Haken(text, _schalter.value(schluessel, false),
                            [this, schluessel](bool an) { _schalter.insert(schluessel, an); });
    haken->setObjectName(QStringLiteral("einstellungen-") + schluessel);
    return haken;
}

QWidget *EinstellungenFormular::_zwei(const QList<QWidget *> &links, const QList<QWidget *> &rechts)
{
    auto *reihe = new Reihe({kartenSpalte(links), kartenSpalte(rechts)});
    reihe->setzeUmbruch(zweiAb, zweiLuecke);
    return reihe;
}

} // namespace quorvel
