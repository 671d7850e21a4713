/*
 * Shows the payment history of one invoice in a dialog and lets users with the change right
 * release a payment again. An AsyncView passes the value of zahlungsVerlaufProvider to
 * zeigeVerlauf, which keeps the widget on screen or builds a new one from verlaufZeile rows.
 * loesen asks first, calls the repository and then invalidates the providers, so the rows change
 * through the reloaded history and not by hand. Both paths share m_beschaeftigt: it blocks a
 * second release and keeps rebuilt buttons disabled while one is running.
 */
#include "zahlungen_dialog.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/finanzen/presentation/finanzen_providers.h"
#include "features/finanzen/presentation/finanzen_teile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::finanzen {

namespace {

// The text column has no constant because it takes what is left: with 92 + 120 + 130 + 110 px and
// four gaps of 10 px, 492 px are fixed, so a row of the full 720 px leaves 228 px for the text. A
// wider last column takes its extra room from there.
constexpr int verlaufBreite = 720;
constexpr int verlaufDatumBreite = 92;
constexpr int verlaufBetragBreite = 120;
constexpr int verlaufRestBreite = 130;
constexpr int verlaufLetzteBreite = 110;

// Every history row has its own layout, so only the fixed width keeps the right-aligned figures
// under each other from row to row.
QLabel *verlaufZahl(const QString &text, const TextStil &stil, int w)
{
    auto *label = textLabel(text, stil);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setFixedWidth(w);
    return label;
}

// The weight is on Qt's scale, where 400 is normal and 600 is semi-bold.
TextStil verlaufZahlStil(QRgb farbe, int gewicht = 400)
{
    TextStil stil = Schrift::nummer(farbe::c(farbe));
    stil.schrift.setWeight(QFont::Weight(gewicht));
    return stil;
}

// The text of a payment: its purpose, else its note, else "–".
QString verlaufZahlungsText(const Zahlung &z)
{
    // Trimming serves only the test: a purpose made of blanks falls through to the note, while a
    // real one is returned unchanged.
    if (!z.zweck.trimmed().isEmpty())
        return z.zweck;
    if (!z.notiz.isEmpty())
        return z.notiz;
    return QStringLiteral("–");
}

} // namespace

// Serves the invoice line and the payment lines alike. The button comes from outside because
// zeigeVerlauf has to measure it before it knows d.letzteBreite; adding it to the layout here
// gives it its parent.
QWidget *verlaufZeile(const VerlaufZeilenDaten &d, QWidget *knopf)
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 6, 0, 6);
    zeile->setSpacing(10);
    auto *datum = textLabel(d.datum, Schrift::klein());
    datum->setFixedWidth(verlaufDatumBreite);
    datum->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    zeile->addWidget(datum, 0, Qt::AlignTop);

    auto *mitte = new QVBoxLayout;
    mitte->setSpacing(2);
    // The texts wrap in the room between date and amounts rather than widen the dialog.
    auto *text = absatz(d.text, d.gedimmt ? Schrift::klein() : Schrift::text(), QStringLiteral("verlauf-text"));
    mitte->addWidget(text);
    if (!d.zweiteZeile.isEmpty())
        mitte->addWidget(absatz(d.zweiteZeile, Schrift::klein(), QStringLiteral("verlauf-zweite")));
    zeile->addLayout(mitte, 1);

    // Without an amount the label stays, empty but at full width, so that the remaining amount
    // does not slip into this column.
    zeile->addWidget(verlaufZahl(d.betrag ? format::euro(*d.betrag) : QString(), verlaufZahlStil(farbe::text), verlaufBetragBreite), 0,
                     Qt::AlignTop);
    // Settled means at or below the limit, not exactly zero, since the amounts are doubles. The
    // total line in zeigeVerlauf uses the same limit the other way round, so a row and the total
    // agree for the same value.
    const bool ausgeglichen = d.rest <= ausgeglichenBis;
    auto *rest = verlaufZahl(format::euro(d.rest), ausgeglichen ? verlaufZahlStil(farbe::primaer, 600) : verlaufZahlStil(farbe::text),
                            verlaufRestBreite);
    rest->setObjectName(QStringLiteral("verlauf-rest"));
    zeile->addWidget(rest, 0, Qt::AlignTop);

    auto *letzte = new QWidget;
    letzte->setFixedWidth(d.letzteBreite);
    auto *letzteZeile = new QHBoxLayout(letzte);
    letzteZeile->setContentsMargins(0, 0, 0, 0);
    // These 4 px are the 4 that zeigeVerlauf adds to a button's width; change both together.
    letzteZeile->setSpacing(4);
    auto *quelle = textLabel(d.letzte, Schrift::klein());
    quelle->setObjectName(QStringLiteral("verlauf-quelle"));
    letzteZeile->addWidget(quelle, 1);
    if (knopf)
        letzteZeile->addWidget(knopf);
    zeile->addWidget(letzte, 0, Qt::AlignTop);
    return w;
}

ZahlungenDialog::ZahlungenDialog(qint64 rechnungId, ProviderContainer &container, QWidget *parent)
    : Dialogfenster(QStringLiteral("Zahlungen zu"), parent), m_id(rechnungId), m_container(container)
{
    setObjectName(QStringLiteral("zahlungen-dialog"));
    // The last function is the view's way to ask again: it invalidates the provider, and the new
    // value comes back through the observation below.
    auto *ansicht = new AsyncView<ZahlungsVerlauf>(
        [this](const ZahlungsVerlauf &v, QWidget *bisher) { return zeigeVerlauf(v, bisher); },
        QStringLiteral("Die Zahlungen konnten nicht geladen werden."),
        [this] { m_container.invalidate(zahlungsVerlaufProvider(m_id)); });
    ansicht->setObjectName(QStringLiteral("zahlungen-ansicht"));
    ansicht->setMinimumHeight(120);
    rollInhalt(verlaufBreite, 560)->addWidget(ansicht);
    ansicht->beobachte(zahlungsVerlaufProvider(m_id), m_container);
    // The invoice number is known only from the loaded history. Until then the number is empty and
    // trimming removes the blank after "zu".
    beobachte(this, zahlungsVerlaufProvider(m_id), [this](const AsyncValue<ZahlungsVerlauf> &wert) {
        const ZahlungsVerlauf *v = wert.valueOrNull();
        setzeTitel((QStringLiteral("Zahlungen zu ") + (v ? v->nummer : QString())).trimmed());
    }, m_container);
    // A changed right brings no new history, so the current value is handed to the view once more.
    // zeigeVerlauf then sees the difference in m_gezeigtDarf and builds the rows with or without
    // buttons.
    beobachte(this, darfProvider(rechtAendern()), [this, ansicht](bool) {
        ansicht->setzeWert(m_container.read(zahlungsVerlaufProvider(m_id)));
    }, m_container);

    auto *schliessen = new TextKnopf(QStringLiteral("Schliessen"), [this] { reject(); });
    schliessen->setObjectName(QStringLiteral("zahlungen-schliessen"));
    knoepfe()->addWidget(schliessen);
}

QWidget *ZahlungenDialog::zeigeVerlauf(const ZahlungsVerlauf &v, QWidget *bisher)
{
    const bool darf = m_container.read(darfProvider(rechtAendern()));
    // A reload with equal data and an unchanged right returns the same widget, so the rows are not
    // rebuilt. Without a previous widget there is nothing to keep, even if the data is equal.
    if (bisher && m_gezeigt == v && m_gezeigtDarf == darf)
        return bisher;
    m_gezeigt = v;
    m_gezeigtDarf = darf;

    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("zahlungen-verlauf"));
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    // The last column holds each source text with its button in one line: where the given 110
    // px cannot, it is as wide as the widest of them.
    const QString faellig = v.faellig ? QStringLiteral("fällig ") + format::datum(v.faellig) : QString();
    const QFontMetrics klein(Schrift::klein().schrift);
    int letzteBreite = std::max(verlaufLetzteBreite, klein.horizontalAdvance(faellig) + 1);
    // The buttons are made before the rows because their size hints decide the column width that
    // all rows share. The list gets a null entry where there is no button, so its index matches
    // that of v.zahlungen.
    QList<TextKnopf *> knoepfe;
    for (const Zahlung &z : v.zahlungen) {
        TextKnopf *knopf = nullptr;
        if (darf) {
            // The payment is captured as a copy, since the click comes long after the reference
            // into v may have ended.
            knopf = new TextKnopf(QStringLiteral("lösen"), [this, z] { loesen(z); });
            knopf->setzeFarbe(farbe::fehler);
            knopf->setObjectName(QStringLiteral("zahlung-loesen-%1").arg(z.id));
            // A reload can rebuild the rows during a release; knoepfeFreigeben has reached only
            // the buttons that existed then, so new ones must start disabled.
            knopf->setEnabled(!m_beschaeftigt);
        }
        knoepfe.append(knopf);
        const int knopfBreite = knopf ? 4 + knopf->sizeHint().width() : 0;
        // Example: a source text of 90 px with a button of 40 px needs 90 + 1 + 4 + 40 = 135 px,
        // so the column grows from 110 to 135 px in every row.
        letzteBreite = std::max(letzteBreite, klein.horizontalAdvance(v.quellenText(z.quelle)) + 1 + knopfBreite);
    }

    // The history starts with the gross amount as the remainder and no payment amount; each
    // following row shows the remainder after its payment as the model gives it.
    QWidget *rechnung = verlaufZeile({.datum = format::datum(v.datum),
                                      .text = QStringLiteral("Rechnungsbetrag"),
                                      .rest = v.brutto,
                                      .letzte = faellig,
                                      .gedimmt = true,
                                      .letzteBreite = letzteBreite});
    rechnung->setObjectName(QStringLiteral("verlauf-rechnung"));
    spalte->addWidget(rechnung);
    spalte->addWidget(new Trenner(9));

    for (qsizetype i = 0; i < v.zahlungen.size(); ++i) {
        const Zahlung &z = v.zahlungen.at(i);
        QString zweite = QStringLiteral("eingetragen ") + format::datum(z.eingetragenAm);
        if (!z.eingetragenVon.isEmpty())
            zweite += QStringLiteral(" von ") + z.eingetragenVon;
        TextKnopf *knopf = knoepfe.at(i);
        QWidget *zeile = verlaufZeile({.datum = format::datum(z.wertstellung),
                                       .text = verlaufZahlungsText(z),
                                       .zweiteZeile = zweite,
                                       .betrag = z.betrag,
                                       .rest = z.restDanach,
                                       .letzte = v.quellenText(z.quelle),
                                       .letzteBreite = letzteBreite},
                                      knopf);
        zeile->setObjectName(QStringLiteral("zahlung-%1").arg(z.id));
        spalte->addWidget(zeile);
    }

    spalte->addWidget(new Trenner(9));
    auto *summe = new QWidget;
    summe->setObjectName(QStringLiteral("verlauf-summe"));
    auto *summenZeile = new QHBoxLayout(summe);
    summenZeile->setContentsMargins(0, 4, 0, 4);
    summenZeile->setSpacing(10);
    // The caption stretches over the date and text columns. The widths and the spacing of 10 px
    // after it repeat those of verlaufZeile, which puts the totals under their columns.
    summenZeile->addWidget(textLabel(QStringLiteral("Eingegangen"), {thema::schrift(14, 600), farbe::c(farbe::text)}), 1);
    summenZeile->addWidget(verlaufZahl(format::euro(v.gezahlt), verlaufZahlStil(farbe::text, 600), verlaufBetragBreite));
    const bool offen = v.offen > ausgeglichenBis;
    summenZeile->addWidget(verlaufZahl(format::euro(v.offen), verlaufZahlStil(offen ? farbe::fehler : farbe::primaer, 600), verlaufRestBreite));
    auto *stand = textLabel(offen ? QStringLiteral("steht offen") : QStringLiteral("ausgeglichen"), Schrift::klein());
    stand->setFixedWidth(letzteBreite);
    summenZeile->addWidget(stand);
    spalte->addWidget(summe);
    spalte->addStretch(1);

    return w;
}

void ZahlungenDialog::loesen(const Zahlung &zahlung)
{
    // Checked again after the question, because another release may have started or the dialog may
    // have been closed while it was open.
    if (m_beschaeftigt)
        return;
    m_scope.starte([this, zahlung]() -> QCoro::Task<> {
        const QString frage = QStringLiteral("Die Zahlung über %1 vom %2 wieder lösen? Die Rechnung steht danach wieder offen.")
                                  .arg(format::euro(zahlung.betrag), format::datum(zahlung.wertstellung));
        const bool ja = co_await aktion::frageNach(this, QStringLiteral("Lösen"), frage, QStringLiteral("Zahlung lösen"), true);
        if (!ja || !offen() || m_beschaeftigt)
            co_return;
        // The release reaches the server also when the dialog is closed meanwhile.
        const Arbeit arbeit(this);
        m_beschaeftigt = true;
        knoepfeFreigeben(false);
        const auto repository = m_container.read(finanzenRepositoryProvider);
        ProviderContainer &container = m_container;
        const qint64 postenId = m_id;
        // Captures the container and the id instead of the dialog, so that running it does not
        // depend on the dialog's members.
        const auto neuLesen = [&container, postenId] {
            container.invalidate(zahlungsVerlaufProvider(postenId));
            container.invalidate(postenListeProvider);
            container.invalidate(mahnlaufProvider);
        };
        QCoro::Task<bool> loesen = repository->zahlungLoesen(zahlung.id);
        const std::optional<bool> ok = co_await aktion::mitFehleranzeige(this, std::move(loesen), neuLesen);
        // Cleared before the result is examined, so a failed call also gives the buttons back.
        m_beschaeftigt = false;
        knoepfeFreigeben(true);
        if (!ok)
            co_return;
        // Reloads for false as well as true: if the server did not release the payment, the rows
        // shown may be out of date.
        m_container.invalidate(zahlungsVerlaufProvider(m_id));
        m_container.invalidate(postenListeProvider);
        m_container.invalidate(mahnlaufProvider);
        if (offen())
            aktion::melde(this, *ok ? QStringLiteral("Zahlung gelöst.") : QStringLiteral("Die Zahlung liess sich nicht lösen."));
    });
}

void ZahlungenDialog::knoepfeFreigeben(bool frei)
{
    // The buttons are found by name because a reload replaces them. The prefix leaves out the
    // close button, which is a TextKnopf too and must stay usable.
    for (auto *k : findChildren<TextKnopf *>()) {
        if (k->objectName().startsWith(u"zahlung-loesen-"))
            k->setEnabled(frei);
    }
}

QCoro::Task<> zeigeZahlungen(QWidget *kontext, qint64 rechnungId, ProviderContainer &container)
{
    // The parent is the top-level window and not the calling widget, so the dialog is not
    // destroyed along with, say, a table row that is replaced meanwhile.
    auto *dialog = new ZahlungenDialog(rechnungId, container, kontext ? kontext->window() : nullptr);
    co_await Dialogfenster::zeigeUndEntsorge(dialog);
}

} // namespace quorvel::finanzen
