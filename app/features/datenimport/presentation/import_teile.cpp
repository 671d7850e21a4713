/*
 * Builds two small widgets for the import page and the dialog shown after an undo. The busy strip
 * and the instruction block put their parts together once, in their constructors; later only the
 * strip's text is replaced. The dialog is a coroutine instead: it fills a scrolling column from
 * the undo result and then suspends until the user has closed it.
 */
#include "import_teile.h"

#include "core/ui/dialog.h"
#include "core/ui/klappzeile.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int laufBalkenHoehe = 6;
constexpr int laufTextAbstand = 6;
constexpr int laufUnten = 12;
} // namespace

ImportLaeuft::ImportLaeuft(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("import-laeuft"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, laufUnten);
    spalte->setSpacing(laufTextAbstand);
    auto *balken = new QProgressBar(this);
    // Without an end the bar keeps moving.
    balken->setRange(0, 0);
    balken->setTextVisible(false);
    balken->setFixedHeight(laufBalkenHoehe);
    // The bar shows no text, so assistive tools learn its meaning from this name.
    balken->setAccessibleName(QStringLiteral("Import läuft"));
    spalte->addWidget(balken);
    m_text = textLabel(QString(), Schrift::klein(), this);
    m_text->setObjectName(QStringLiteral("import-laeuft-text"));
    m_text->setWordWrap(true);
    spalte->addWidget(m_text);
    // Puts the waiting text in at once, so the strip is not blank before a step is named.
    setzeText(std::nullopt);
}

void ImportLaeuft::setzeText(const std::optional<QString> &text)
{
    // Only an absent text falls back to the waiting text; one that is present but empty leaves the
    // label blank.
    m_text->setText(text.value_or(QStringLiteral("Bitte warten …")));
}

QString ImportLaeuft::text() const
{
    return m_text->text();
}

ImportAnleitung::ImportAnleitung(const QString &titel, const QString &text, QWidget *parent) : QWidget(parent)
{
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    // The row gives the text its indent and the 8 px below it.
    auto *koerper = new QWidget;
    auto *rand = new QVBoxLayout(koerper);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->addWidget(absatz(text, Schrift::klein(), QStringLiteral("import-anleitung-text")));
    m_zeile = new Klappzeile(titel, koerper, this);
    m_zeile->kopf()->setFont(Schrift::text().schrift);
    spalte->addWidget(m_zeile);
}

namespace import_inhalt {

namespace {
constexpr int gebliebenBreite = 480;
constexpr int gebliebenHoehe = 420;
} // namespace

// The result is taken by value: the coroutine frame then owns its texts across the suspension,
// whatever happens to the caller's object.
QCoro::Task<> zeigeGeblieben(QWidget *kontext, ImportRuecknahme ruecknahme)
{
    auto *dialog = new Dialogfenster(QStringLiteral("Import zurückgenommen"), kontext);
    dialog->setObjectName(QStringLiteral("import-geblieben"));
    QVBoxLayout *spalte = dialog->rollInhalt(gebliebenBreite, gebliebenHoehe);
    spalte->setSpacing(4);
    spalte->addWidget(absatz(ruecknahme.meldung, Schrift::text(), QStringLiteral("import-geblieben-meldung")));
    spalte->addSpacing(6);
    // Iterating over a const view keeps the loop from detaching the list.
    for (const QString &eintrag : std::as_const(ruecknahme.geblieben))
        spalte->addWidget(absatz(QStringLiteral("• ") + eintrag, Schrift::klein()));
    auto *ok = new Knopf({.text = QStringLiteral("OK"), .onPressed = [dialog] { dialog->accept(); },
                          .art = KnopfArt::primaer},
                         dialog);
    ok->setObjectName(QStringLiteral("import-geblieben-ok"));
    dialog->knoepfe()->addWidget(ok);
    co_await Dialogfenster::zeigeUndEntsorge(dialog, KlickDaneben::schliesst);
}

} // namespace import_inhalt

} // namespace quorvel
