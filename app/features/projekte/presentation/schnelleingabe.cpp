/*
 * Handles what reaches the quick entry from outside: typed text, keys, focus, choices of kind and
 * category, and the data of the providers. A change of text, kind or category first resets the
 * marked row and the show-all flag, then calls aktualisiere(), which brings hits and list up to
 * date. auf() and zu() alone switch m_offen, and with it the event filter on the application; the
 * filter on the search field stays for the widget's whole life. Keys go from that filter to
 * taste(), which moves the mark or acts on the marked row.
 */
#include "schnelleingabe.h"

#include "positionen_liste_state.h"
#include "schnelleingabe_liste.h"
#include "schnelleingabe_suche.h"

#include "core/providers/beobachten.h"
#include "core/ui/erstesbild.h"
#include "core/ui/kleinfeld.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"

#include <QApplication>
#include <QKeyEvent>

namespace quorvel::positionen_inhalt {

using schnell::HinzuArt;

Schnelleingabe::Schnelleingabe(ListeState &state, bool oben, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_state(state), m_oben(oben), m_container(container), m_suchen(std::make_unique<Suchen>())
{
    setObjectName(QStringLiteral("schnelleingabe"));
    if (m_oben)
        baueOben();
    else
        baueUnten();
    // m_suche is null until one of the two building steps has run, so the filter can go on only
    // now.
    m_suche->installEventFilter(this);

    if (m_oben) {
        const qint64 projekt = m_state.quelle().projekt;
        // What the program has loaded already is taken at once; what is still to be asked for
        // is asked for once the first screen is painted, which shows the entry as it stands
        // until the answers come either way.
        const auto folge = [this](const auto &provider, auto f) {
            if (m_container.existiert(provider)) {
                beobachte(this, provider, std::move(f), m_container);
                return;
            }
            // A provider of its own lives as long as the program; a family's member is a key.
            using P = std::decay_t<decltype(provider)>;
            // The call may run after this constructor has returned, when a family's member passed
            // in as a temporary no longer exists; it is therefore copied into the lambda, while a
            // provider that cannot be copied is held by its address.
            if constexpr (std::is_copy_constructible_v<P>)
                nachDemErstenBild(this, [this, provider, f] { beobachte(this, provider, f, m_container); });
            else
                nachDemErstenBild(this, [this, p = &provider, f] { beobachte(this, *p, f, m_container); });
        };
        folge(material::kategorienProvider, [this](const AsyncValue<QList<material::Kategorie>> &w) {
            m_kategorien = w.hasValue() ? w.value() : QList<material::Kategorie>();
            aktualisiere();
        });
        folge(material::preisartKenntProvider, [this](const AsyncValue<bool> &w) {
            m_preisartKennt = w.hasValue() && w.value();
            zeigeSteuerung();
        });
        folge(zeitplanProvider(projekt), [this](const AsyncValue<Zeitplan> &w) {
            m_phasen = w.hasValue() ? w.value().phasen : QList<ZeitplanEintrag>();
            zeigeSteuerung();
            aktualisiere();
        });
        folge(projektDetailProvider(projekt), [this](const AsyncValue<ProjektDetail> &w) {
            // Unlike the handlers above, which fall back to an empty value, this one keeps the
            // last known reserve dates while no value is there.
            if (!w.hasValue())
                return;
            m_reserveStart = w.value().projekt.reserveStart;
            m_reserveEnd = w.value().projekt.reserveEnd;
            aktualisiere();
        });
        beobachte(this, darfProvider(QStringLiteral("items.edit")), [this](bool darf) {
            m_darfAnlegen = darf;
            zeigeSteuerung();
        }, m_container);
        connect(&m_state, &ListeState::markeGeaendert, this, [this] { zeigeOrt(); });
        // The signal reports later changes only, so the present mark is shown by hand.
        zeigeOrt();
    }
    // The change order's variant subscribes to nothing above; these two calls are its first fill.
    zeigeSteuerung();
    aktualisiere();
}

Schnelleingabe::~Schnelleingabe()
{
    qApp->removeEventFilter(this);
    // The list is a child of the window and would outlive this widget. If the window has deleted
    // it already, the QPointer is null and the delete does nothing.
    delete m_liste;
}

// ---------------------------------------------------------------- input

void Schnelleingabe::getippt(const QString &text)
{
    m_text = text;
    // The old index counted rows of the previous hits, so the mark returns to the first row.
    m_index = 0;
    m_alleZeigen = false;
    // The project's variant keeps its list open even for an empty text; the other waits for the
    // minimum length, not counting blanks at either end.
    if (m_oben || text.trimmed().size() >= schnell::mindestLaenge)
        auf();
    else
        zu();
    aktualisiere();
}

void Schnelleingabe::setzeArt(HinzuArt art)
{
    // Choosing the current kind again leaves category and mark untouched.
    if (art == m_art)
        return;
    if (art == HinzuArt::neu)
        zu();
    // Has to be set before the focus moves below, because the FocusIn branch of the event filter
    // reads it to decide whether to open the list.
    m_art = art;
    m_index = 0;
    m_alleZeigen = false;
    m_kategorie.reset();
    zeigeSteuerung();
    if (art != HinzuArt::neu) {
        m_suche->setFocus(Qt::OtherFocusReason);
        // Needed besides the focus change, as a field that already has the focus gets no FocusIn.
        auf();
    }
    aktualisiere();
}

void Schnelleingabe::waehleKategorie(std::optional<qint64> kategorie)
{
    m_kategorie = kategorie;
    m_index = 0;
    m_alleZeigen = false;
    aktualisiere();
}

void Schnelleingabe::alleZeigen()
{
    m_alleZeigen = true;
    // Text, kind and category are unchanged, so the hits are taken again without going through
    // aktualisiere().
    nimmTreffer();
}

void Schnelleingabe::fokussiere()
{
    // The kind "neu" works without the hit list, so the search field is entered with the default
    // kind instead.
    if (m_oben && m_art == HinzuArt::neu)
        setzeArt(HinzuArt::technik);
    m_suche->setFocus(Qt::OtherFocusReason);
}

// May be called while the list is open, as getippt() does; the application filter is then not
// installed a second time. The list is made anew when it went with its window or when this widget
// now stands in another one.
void Schnelleingabe::auf()
{
    if (!m_liste || m_liste->parentWidget() != window()) {
        delete m_liste;
        m_liste = new TrefferListe(*this, m_suche);
    }
    // While the list is open a press anywhere in the program may close it.
    if (!m_offen)
        qApp->installEventFilter(this);
    m_offen = true;
    m_liste->show();
    m_liste->zeige();
}

void Schnelleingabe::zu()
{
    // Focus loss, Escape, a press outside and too short a text can all lead here, also one after
    // another; later calls do nothing.
    if (!m_offen)
        return;
    m_offen = false;
    qApp->removeEventFilter(this);
    if (m_liste)
        m_liste->hide();
}

void Schnelleingabe::zeigeListe()
{
    if (m_offen && m_liste)
        m_liste->zeige();
}

// Returns true when the key is used up; with false it goes on to the search field, as Escape does
// once the list is closed.
bool Schnelleingabe::taste(QKeyEvent *e)
{
    const int reihen = zeilen();
    switch (e->key()) {
    case Qt::Key_Escape:
        if (!m_offen)
            return false;
        zu();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (reihen == 0)
            return false;
        const int schritt = e->key() == Qt::Key_Down ? 1 : -1;
        // Wraps at both ends. With 5 rows, Up from 0 gives (−1 + 5) % 5 = 4 and Down from 4 gives
        // 0; the added count is needed because % keeps the negative sign in C++.
        m_index = ((m_index + schritt) % reihen + reihen) % reihen;
        zeigeListe();
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (reihen == 0)
            return false;
        // Rows are numbered through: with 3 hits, 0 to 2 are hits, 3 is the create row and 4 the
        // service row, if that one is offered.
        const int anzahl = int(m_treffer.size());
        if (m_index == anzahl + 1 && zeigeDienstAnlegen())
            dienstAnlegenStarten();
        else if (m_index < anzahl)
            waehleTreffer(m_index);
        else
            anlegenPassend();
        return true;
    }
    default:
        return false;
    }
}

bool Schnelleingabe::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_suche) {
        switch (e->type()) {
        case QEvent::KeyPress:
            return taste(static_cast<QKeyEvent *>(e));
        case QEvent::ShortcutOverride: {
            // Escape and the arrows belong to the list while it is open.
            const int k = static_cast<QKeyEvent *>(e)->key();
            // Accepting the override makes Qt deliver the key as a normal KeyPress, which reaches
            // taste(), instead of triggering a shortcut bound to it.
            if (m_offen && (k == Qt::Key_Escape || k == Qt::Key_Up || k == Qt::Key_Down))
                e->accept();
            return false;
        }
        case QEvent::FocusIn:
            if (m_oben && m_art != HinzuArt::neu) {
                auf();
                aktualisiere();
            }
            return false;
        // The list lives only as long as the field has the focus, so nothing in it may take the
        // focus without closing it.
        case QEvent::FocusOut:
            zu();
            return false;
        default:
            return false;
        }
    }
    // The application filter sees a press for the native window object as well as for the widget;
    // only the latter is looked at.
    if (m_offen && e->type() == QEvent::MouseButtonPress && o->isWidgetType()) {
        // A press outside the quick entry and its list closes the list; the press goes on.
        const QPoint punkt = static_cast<QMouseEvent *>(e)->globalPosition().toPoint();
        // Compared in screen coordinates, because the pressed widget can be anywhere in the
        // program and the list lies outside this widget's rectangle.
        if (!QRect(mapToGlobal(QPoint(0, 0)), size()).contains(punkt) && !(m_liste && m_liste->enthaelt(punkt)))
            zu();
    }
    return false;
}

} // namespace quorvel::positionen_inhalt
