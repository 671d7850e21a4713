/*
 * Shows the contacts and the free properties of a venue as rows that can be edited in place. Both
 * editors work alike: the controller owns the list and signals a change, and zeige() then matches
 * the row widgets to the list by number and tells them their new index. Buttons in a row call the
 * controller with that index, and its signal leads back to zeige(). Text fields are bound directly
 * to the text controllers of their entry, so zeige() does not copy text. The contacts editor also
 * switches between two arrangements by its width.
 */
#include "venue_zeilen_editor.h"

#include "venue_bausteine.h"
#include "venue_zeilen_steuerung.h"

#include "core/ui/farben.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/haken.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/thema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quorvel::venues {

namespace {

constexpr int crewSpalte = 84;
constexpr int wegSpalte = 32;
constexpr int zeilenAbstand = 8;
constexpr int spaltenAbstand = 8;

KleinFeld *kompakt(TextSteuerung *text, const QString &platzhalter)
{
    // The field has no label of its own, so the placeholder doubles as its accessible name.
    auto *feld = kleinFeldFuer(text, {.platzhalter = platzhalter});
    feld->setAccessibleName(platzhalter);
    return feld;
}

FeldRandKnopf *wegKnopf(const QString &tooltip, std::function<void()> onTap)
{
    return new FeldRandKnopf(symbolIcon(Symbol::schliessen), tooltip, std::move(onTap));
}

// Puts `kind` into a holder of fixed width, so that header and rows line up in the columns that do
// not stretch. The child now belongs to the holder until another layout takes it over.
QWidget *festeBreite(QWidget *kind, int breite, Qt::Alignment ausrichtung = Qt::AlignCenter)
{
    auto *w = new QWidget;
    w->setFixedWidth(breite);
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kind, 0, ausrichtung);
    return w;
}

// Without a parent the result is meant for nesting in another layout; with one it becomes that
// widget's own layout.
QHBoxLayout *zeile(QWidget *parent = nullptr)
{
    auto *layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spaltenAbstand);
    return layout;
}

} // namespace

// ---- Contacts

class KontakteEditor::Zeile final : public QWidget
{
public:
    // Creates the fields but does not place them: they have no parent or layout until zeige()
    // runs, which the editor calls right after it has matched the rows.
    Zeile(KontakteSteuerung *steuerung, KontaktZeile *kontakt) : m_steuerung(steuerung)
    {
        m_name = kompakt(kontakt->name(), QStringLiteral("Name"));
        m_rolle = kompakt(kontakt->rolle(), QStringLiteral("Rolle"));
        m_telefon = kompakt(kontakt->telefon(), QStringLiteral("Telefon"));
        m_email = kompakt(kontakt->email(), QStringLiteral("E-Mail"));
        // Uses m_index at the time of the click, not of creation: once contact 0 is removed, the
        // next zeige() makes the former row 1 row 0.
        m_crew = new Haken(QString(), kontakt->crew(), [this](bool an) {
            if (m_steuerung)
                m_steuerung->setzeCrew(m_index, an);
        });
        m_crew->setAccessibleName(QStringLiteral("Für die Crew"));
        m_weg = wegKnopf(QStringLiteral("Kontakt entfernen"), [this] {
            if (m_steuerung)
                m_steuerung->entferne(m_index);
        });
    }

    void zeige(int index, const KontaktZeile *kontakt, bool breit)
    {
        m_index = index;
        m_crew->setObjectName(QStringLiteral("kontakt-crew-%1").arg(index));
        m_weg->setObjectName(QStringLiteral("kontakt-weg-%1").arg(index));
        m_crew->setzeAn(kontakt->crew());
        // m_breit starts as true, so the check for a layout is what makes the first call in a wide
        // editor build one.
        if (m_breit == breit && layout())
            return;
        m_breit = breit;
        // The fields stay (with their text and focus); only their arrangement changes.
        delete layout();
        // The narrow form has no header, so the check box carries its own caption there.
        m_crew->setText(breit ? QString() : QStringLiteral("Crew"));
        // Qt refuses a second layout on a widget, which is why the old one was deleted first;
        // deleting it leaves the fields alive. The stretch factors 3 : 2 : 2 : 3 must match those
        // of the header.
        if (breit) {
            auto *l = zeile(this);
            l->addWidget(m_name, 3);
            l->addWidget(m_rolle, 2);
            l->addWidget(m_telefon, 2);
            l->addWidget(m_email, 3);
            l->addWidget(festeBreite(m_crew, crewSpalte));
            l->addWidget(festeBreite(m_weg, wegSpalte));
        } else {
            auto *l = new QVBoxLayout(this);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(6);
            auto *oben = zeile();
            oben->addWidget(m_name, 1);
            oben->addWidget(m_rolle, 1);
            oben->addWidget(m_weg);
            auto *unten = zeile();
            unten->addWidget(m_telefon, 1);
            unten->addWidget(m_email, 1);
            unten->addWidget(m_crew);
            l->addLayout(oben);
            l->addLayout(unten);
        }
        // Empty holders of the last arrangement go with it.
        for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // From wide to narrow, the check box and the remove button move out of their
            // fixed-width holders, whose layouts then count 0. New holders count 1 and stay.
            // Direct children alone are looked at, so the inner parts of the fields are left
            // untouched.
            if (w->layout() && w->layout()->count() == 0)
                w->deleteLater();
        }
    }

private:
    QPointer<KontakteSteuerung> m_steuerung;
    int m_index = 0;
    bool m_breit = true;
    KleinFeld *m_name;
    KleinFeld *m_rolle;
    KleinFeld *m_telefon;
    KleinFeld *m_email;
    Haken *m_crew;
    FeldRandKnopf *m_weg;
};

KontakteEditor::KontakteEditor(KontakteSteuerung *steuerung, bool nurLesen, QWidget *parent)
    : QWidget(parent), m_steuerung(steuerung), m_nurLesen(nurLesen)
{
    setObjectName(QStringLiteral("venue-kontakte"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(zeilenAbstand);

    m_leer = absatz(QStringLiteral("Noch keine Kontakte."), Schrift::klein());
    layout->addWidget(m_leer);

    m_kopf = new QWidget;
    auto *kopf = zeile(m_kopf);
    const auto kopfText = [](const QString &text) { return textLabel(text, Schrift::klein()); };
    kopf->addWidget(kopfText(QStringLiteral("Name")), 3);
    kopf->addWidget(kopfText(QStringLiteral("Rolle")), 2);
    kopf->addWidget(kopfText(QStringLiteral("Telefon")), 2);
    kopf->addWidget(kopfText(QStringLiteral("E-Mail")), 3);
    kopf->addWidget(festeBreite(kopfText(QStringLiteral("Für die Crew")), crewSpalte));
    // Keeps the place of the remove buttons, which have no caption.
    kopf->addSpacing(wegSpalte);
    layout->addWidget(m_kopf);

    auto *zeilen = new QWidget;
    m_zeilenLayout = new QVBoxLayout(zeilen);
    m_zeilenLayout->setContentsMargins(0, 0, 0, 0);
    m_zeilenLayout->setSpacing(zeilenAbstand);
    layout->addWidget(zeilen);
    // The key is the contact's number, not its position, so a row keeps its widget when others
    // before it go. The update callback is empty because it gets no index; zeige() updates the
    // rows in its own loop.
    m_zeilen = std::make_unique<GeschluesselteKinder<KontaktZeile *, Sperre, qint64>>(
        m_zeilenLayout, [](KontaktZeile *k) { return k->nummer(); },
        [this](KontaktZeile *k) { return new Sperre(m_nurLesen, new Zeile(m_steuerung, k)); },
        [](Sperre *, KontaktZeile *) {});

    m_neu = new Knopf({.text = QStringLiteral("+ Kontakt"), .onPressed = [this] {
        if (m_steuerung)
            m_steuerung->neu();
    }});
    m_neu->setObjectName(QStringLiteral("kontakt-neu"));
    layout->addWidget(m_neu, 0, Qt::AlignLeft);
    layout->addStretch(1);

    // Connected before the first drawing. That one assumes the wide form, and resizeEvent()
    // corrects it once the real width is known.
    connect(steuerung, &ZeilenSteuerung::zeilenGeaendert, this, &KontakteEditor::zeige);
    zeige();
}

// Defined here because the header merely declares the row types, and destroying m_zeilen may need
// them in full.
KontakteEditor::~KontakteEditor() = default;

void KontakteEditor::zeige()
{
    // The controller may be destroyed before the editor; the rows then stay as they were last
    // drawn.
    if (!m_steuerung)
        return;
    const QList<KontaktZeile *> &kontakte = m_steuerung->zeilen();
    // Has to run before the loop, which pairs child i with contact i and so relies on both having
    // the same order and length.
    m_zeilen->setze(kontakte);
    const QList<Sperre *> kinder = m_zeilen->kinder();
    for (int i = 0; i < kinder.size(); ++i) {
        kinder[i]->setObjectName(QStringLiteral("kontakt-%1").arg(i));
        kinder[i]->setzeGesperrt(m_nurLesen);
        // The cast holds because the factory in the constructor puts nothing but a Zeile into a
        // Sperre.
        static_cast<Zeile *>(kinder[i]->inhalt())->zeige(i, kontakte.at(i), m_breit);
    }
    m_leer->setVisible(kontakte.isEmpty());
    // The header needs both the wide form and at least one contact; otherwise captions would stand
    // over nothing.
    m_kopf->setVisible(m_breit && !kontakte.isEmpty());
    m_neu->setVisible(!m_nurLesen);
}

// Goes through zeige(), so that existing rows are locked or released and the add button follows;
// rows created later take the flag from the factory.
void KontakteEditor::setzeNurLesen(bool nurLesen)
{
    m_nurLesen = nurLesen;
    zeige();
}

void KontakteEditor::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The limit belongs to the wide form: 760 is wide, 759 narrow.
    const bool breit = e->size().width() >= breitAb;
    // Redraws when the limit is crossed, not at every step while the user drags the window.
    if (breit != m_breit) {
        m_breit = breit;
        zeige();
    }
}

// ---- Properties

class EigenschaftenEditor::Zeile final : public QWidget
{
public:
    // There is one arrangement for every width, so unlike a contact row this one lays out its
    // fields at once and zeige() passes on just the index.
    Zeile(EigenschaftenSteuerung *steuerung, EigenschaftZeile *eigenschaft) : m_steuerung(steuerung)
    {
        auto *l = zeile(this);
        l->addWidget(kompakt(eigenschaft->name(), QStringLiteral("z. B. Ladezone")), 2);
        l->addWidget(kompakt(eigenschaft->wert(), QStringLiteral("z. B. Tor 3, zwei Lkw gleichzeitig")), 3);
        m_weg = wegKnopf(QStringLiteral("Eigenschaft entfernen"), [this] {
            if (m_steuerung)
                m_steuerung->entferne(m_index);
        });
        l->addWidget(m_weg);
    }

    void zeige(int index)
    {
        // The remove button reads this index when clicked, so it has to be renewed after every
        // change of the list.
        m_index = index;
        m_weg->setObjectName(QStringLiteral("eigenschaft-weg-%1").arg(index));
    }

private:
    QPointer<EigenschaftenSteuerung> m_steuerung;
    int m_index = 0;
    FeldRandKnopf *m_weg;
};

EigenschaftenEditor::EigenschaftenEditor(EigenschaftenSteuerung *steuerung, bool nurLesen, QWidget *parent)
    : QWidget(parent), m_steuerung(steuerung), m_nurLesen(nurLesen)
{
    setObjectName(QStringLiteral("venue-eigenschaften"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(zeilenAbstand);
    layout->addWidget(new Beschriftung(QStringLiteral("Eigenschaften (frei benennbar)"), false));
    m_leer = absatz(QStringLiteral("Noch keine Eigenschaften. Zum Beispiel «Ladezone: Tor 3, zwei Lkw gleichzeitig»."), Schrift::klein());
    layout->addWidget(m_leer);

    auto *zeilen = new QWidget;
    m_zeilenLayout = new QVBoxLayout(zeilen);
    m_zeilenLayout->setContentsMargins(0, 0, 0, 0);
    m_zeilenLayout->setSpacing(zeilenAbstand);
    layout->addWidget(zeilen);
    // Keyed by number as for the contacts, so that typing in one property survives adding or
    // removing another.
    m_zeilen = std::make_unique<GeschluesselteKinder<EigenschaftZeile *, Sperre, qint64>>(
        m_zeilenLayout, [](EigenschaftZeile *e) { return e->nummer(); },
        [this](EigenschaftZeile *e) { return new Sperre(m_nurLesen, new Zeile(m_steuerung, e)); },
        [](Sperre *, EigenschaftZeile *) {});

    m_neu = new Knopf({.text = QStringLiteral("+ Eigenschaft"), .onPressed = [this] {
        if (m_steuerung)
            m_steuerung->neu();
    }});
    m_neu->setObjectName(QStringLiteral("eigenschaft-neu"));
    layout->addWidget(m_neu, 0, Qt::AlignLeft);
    layout->addStretch(1);

    connect(steuerung, &ZeilenSteuerung::zeilenGeaendert, this, &EigenschaftenEditor::zeige);
    zeige();
}

EigenschaftenEditor::~EigenschaftenEditor() = default;

void EigenschaftenEditor::zeige()
{
    if (!m_steuerung)
        return;
    const QList<EigenschaftZeile *> &eigenschaften = m_steuerung->zeilen();
    // Matches the rows first; the loop below then gives them names, lock and index by their place
    // in the list.
    m_zeilen->setze(eigenschaften);
    const QList<Sperre *> kinder = m_zeilen->kinder();
    for (int i = 0; i < kinder.size(); ++i) {
        kinder[i]->setObjectName(QStringLiteral("eigenschaft-%1").arg(i));
        kinder[i]->setzeGesperrt(m_nurLesen);
        static_cast<Zeile *>(kinder[i]->inhalt())->zeige(i);
    }
    m_leer->setVisible(eigenschaften.isEmpty());
    m_neu->setVisible(!m_nurLesen);
}

void EigenschaftenEditor::setzeNurLesen(bool nurLesen)
{
    // The flag is stored first, since zeige() and the row factory both read it.
    m_nurLesen = nurLesen;
    zeige();
}

} // namespace quorvel::venues
