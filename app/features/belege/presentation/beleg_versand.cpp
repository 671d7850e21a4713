/*
 * Builds and runs the dialog that mails a document. It opens with a loading area, fetches the form
 * from the repository, and then shows either an error with a close button or the full form. The
 * two columns are built from the stored form, so that has to be set first. Changes to recipients
 * or subject pass through one method that gives the send button its action or takes it away.
 * Sending locks the inputs, and ends by closing the dialog or unlocking them for another try. A
 * separate widget places the columns side by side or stacks them, depending on the width.
 */
#include "beleg_versand.h"

#include "core/api/apiexception.h"
#include "core/datei_oeffnen.h"
#include "core/ui/aktion.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/kasten.h"
#include "core/ui/knopf.h"
#include "core/ui/ladekreis.h"
#include "core/ui/schrift.h"
#include "core/ui/trenner.h"
#include "features/auth/presentation/antwort_an.h"
#include "features/belege/data/belegrepository.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/beleg_teile.h"
#include "features/belege/presentation/empfaenger_block.h"
#include "features/belege/presentation/projekt_belege_inhalt.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

constexpr int versandHoechstBreite = 1000;
constexpr int versandHoechstHoehe = 820;
constexpr int versandFensterAbstand = 24;
// At exactly this width the side column takes 300 and the gap 18, which leaves 720 - 300 - 18 =
// 402 for the main column.
constexpr int versandZweiSpaltenAb = 720;
constexpr int versandSeitenBreite = 300;
constexpr int versandLadeHoehe = 160;
constexpr QRgb versandGrundRot = 0xFFB23427;

// The send dialog's frame is tighter than the standard one, so that the form has room.
DialogRahmen versandRahmen()
{
    return {.rand = QMargins(22, 18, 22, 14), .titel = Schrift::titelMittel(), .unterTitel = 14, .ueberKnoepfen = 12};
}

// The content is resized with the area and there is no horizontal bar, so long texts inside have
// to wrap. The viewport paints no background, which lets the sheet behind it show through.
QScrollArea *versandRollbereich()
{
    auto *r = new QScrollArea;
    r->setWidgetResizable(true);
    r->setFrameShape(QFrame::NoFrame);
    r->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    r->viewport()->setAutoFillBackground(false);
    return r;
}

QLabel *versandUeberschrift(const QString &text)
{
    TextStil stil = Schrift::klein();
    stil.schrift.setWeight(QFont::DemiBold);
    return textLabel(text, stil);
}

QLabel *versandKlein(const QString &text, const QString &schluessel = {})
{
    return absatz(text, Schrift::klein(), schluessel);
}

// "E-MAIL-SIGNATUR" and whose signature stands under the message, with its text.
QWidget *versandSignaturHinweis(const QString &marke, const QString &text)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("signatur-hinweis"));
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(6);
    spalte->addWidget(versandUeberschrift(QStringLiteral("E-MAIL-SIGNATUR")));
    const QString rest = QStringLiteral(" Die Mail geht dann als HTML-Mail mit reinem Text als Rückfallebene raus; die "
                                        "Schlusszeilen mit Name und Marke entfallen deshalb in der Vorlage.");
    // The sentence names the brand only when there is one. The addition binds tighter than the
    // conditional operator, so rest ends both variants.
    spalte->addWidget(versandKlein(marke.isEmpty() ? QStringLiteral("Unter der Nachricht steht die Signatur des Briefkopfs.") + rest
                                            : QStringLiteral("Unter der Nachricht steht die Signatur von «") + marke
                                                  + QStringLiteral("» (Briefkopf).") + rest));
    // Without a signature text the box is left out, while the sentence above still appears.
    if (!text.isEmpty()) {
        auto *signatur = absatz(text, Schrift::klein(), QStringLiteral("signatur-text"));
        signatur->setTextInteractionFlags(Qt::TextSelectableByMouse);
        spalte->addWidget(new Kasten({.kind = signatur, .grund = farbe::flaeche, .rand = farbe::rand, .innen = {10, 10, 10, 10}}));
    }
    return w;
}

// The content of the card "Annahme durch den Kunden".
QWidget *versandAnnahme(const beleg::Versandformular &f, TaskScope &scope)
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(8);
    if (!f.link) {
        spalte->addWidget(versandKlein(f.keinPlz ? QStringLiteral("Für diesen Kunden ist keine Postleitzahl hinterlegt – ohne sie gibt "
                                                           "es keine Prüffrage und damit keinen Annahme-Link. Tragt die PLZ beim "
                                                           "Kunden nach und schreibt das Angebot neu fest.")
                                          : QStringLiteral("Die Annahmeseite ist in den Einstellungen abgeschaltet."),
                                QStringLiteral("versandAnnahme-text")));
        return w;
    }
    spalte->addWidget(versandKlein(QStringLiteral("Der Knopf führt auf eine Seite, auf der der Kunde zur Prüfung seine Postleitzahl "
                                           "eingibt und das Angebot dann annehmen kann. Ruft er den Link später erneut auf, "
                                           "findet er dort das PDF zum Herunterladen."),
                            QStringLiteral("versandAnnahme-text")));
    spalte->addWidget(versandUeberschrift(QStringLiteral("ADRESSE")));
    auto *adresse = textLabel(*f.link, Schrift::nummer(farbe::c(farbe::text)));
    adresse->setObjectName(QStringLiteral("versandAnnahme-adresse"));
    adresse->setTextInteractionFlags(Qt::TextSelectableByMouse);
    adresse->setWordWrap(true);
    spalte->addWidget(adresse);
    // A copy for the click handler, which runs long after this function and its reference to the
    // form are gone.
    const QString ziel = *f.link;
    // Only a web page opens from here: another kind of address counts as none.
    std::function<void()> ansehen;
    if (belege::istWebAdresse(ziel))
        ansehen = [&scope, ziel] { scope.starte([ziel]() -> QCoro::Task<> { co_await datei_oeffnen::adresseOeffnen(ziel); }); };
    auto *knopf = new Knopf({.text = QStringLiteral("Seite ansehen"), .onPressed = ansehen, .klein = true});
    knopf->setObjectName(QStringLiteral("versandAnnahme-seite-ansehen"));
    spalte->addWidget(knopf, 0, Qt::AlignLeft);
    return w;
}

} // namespace

// Creates all three scroll areas once and later only moves the two content widgets between them:
// into m_links and m_rechts when side by side, or both into m_eine when stacked. The contents thus
// keep what was typed and their scroll areas are never rebuilt. The parameter versandSeitenBreite
// hides the constant of the same name in here.
VersandSpalten::VersandSpalten(QWidget *haupt, QWidget *seite, int abWeite, int versandSeitenBreite, QWidget *parent)
    : QWidget(parent), m_haupt(haupt), m_seite(seite), m_abWeite(abWeite)
{
    auto *reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(18);
    m_links = versandRollbereich();
    m_rechts = versandRollbereich();
    m_rechts->setFixedWidth(versandSeitenBreite);
    m_eine = versandRollbereich();
    reihe->addWidget(m_links, 1);
    reihe->addWidget(m_rechts);
    reihe->addWidget(m_eine, 1);
    auto *eine = new QWidget;
    auto *spalte = new QVBoxLayout(eine);
    eine->setAutoFillBackground(false);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(12);
    // The layout is already in place at this point, as QScrollArea requires of a widget that is
    // handed to it.
    m_eine->setWidget(eine);
    // setWidget switches the background filling on, so it has to be switched off after that call.
    eine->setAutoFillBackground(false);
    // Gives both contents a parent at once; the first resize event then corrects the arrangement
    // if the width is below the limit.
    ordne(true);
}

void VersandSpalten::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // With a limit of 720, a width of 720 gives two columns and 719 gives one.
    ordne(e->size().width() >= m_abWeite);
}

// Moves the contents only when the arrangement really changes, as resize events arrive in quick
// succession. m_geordnet lets the first call through, when m_nebeneinander does not yet describe a
// real arrangement.
void VersandSpalten::ordne(bool nebeneinander)
{
    if (m_geordnet && nebeneinander == m_nebeneinander)
        return;
    m_geordnet = true;
    m_nebeneinander = nebeneinander;
    QLayout *eine = m_eine->widget()->layout();
    if (nebeneinander) {
        // On the first call neither widget is in this layout, and removeWidget then does nothing.
        eine->removeWidget(m_haupt);
        eine->removeWidget(m_seite);
        // setWidget takes ownership and deletes a widget already held. None is held here, because
        // the stacked branch takes both out with takeWidget before they move. It also turns on
        // background filling, which is undone below.
        m_links->setWidget(m_haupt);
        m_rechts->setWidget(m_seite);
        // The columns stand on the dialog's sheet.
        m_haupt->setAutoFillBackground(false);
        m_seite->setAutoFillBackground(false);
    } else {
        (void)m_links->takeWidget();
        (void)m_rechts->takeWidget();
        // takeWidget left both contents without a parent; addWidget makes them children of the
        // single column.
        eine->addWidget(m_haupt);
        eine->addWidget(m_seite);
        // Losing its parent hides a widget in Qt, so both have to be shown again.
        m_haupt->show();
        m_seite->show();
    }
    m_links->setVisible(nebeneinander);
    m_rechts->setVisible(nebeneinander);
    m_eine->setVisible(!nebeneinander);
}

// Shows only the loading area and starts the request. The title stays empty until _uebernehmen or
// zeigeFehler sets it. The reply-to choice is created here, because it does not depend on the form
// and seitenSpalte later hands it to its field.
BelegVersand::BelegVersand(Beleg beleg, bool storno, QWidget *parent, ProviderContainer &container)
    : Dialogfenster(QString(), parent), m_beleg(std::move(beleg)), m_storno(storno), m_container(container)
{
    setObjectName(QStringLiteral("beleg-versand"));
    setzeRahmen(versandRahmen());
    m_antwortAn = new AntwortAnWahl(this);
    m_laden = ladeFlaeche(0);
    m_laden->setFixedHeight(versandLadeHoehe);
    inhalt()->addWidget(m_laden);
    m_scope.starte([this] { return _laden(); });
}

BelegVersand::~BelegVersand() = default;

// Fetches the form and hands over to _uebernehmen on success or to zeigeFehler on failure. The
// error text is collected first, so the loading area is hidden in one place for both outcomes.
QCoro::Task<> BelegVersand::_laden()
{
    const auto repository = m_container.read(belegRepositoryProvider);
    QString fehler;
    beleg::Versandformular formular;
    try {
        formular = co_await repository->versandformular(m_beleg.id, m_storno);
    } catch (const ApiException &e) {
        fehler = e.displayMessage();
    } catch (const Abgebrochen &) {
        // A cancellation has to leave the coroutine. Caught by the handler below, it would become
        // an error message and the code would go on to touch the dialog's widgets.
        throw;
    } catch (...) {
        fehler = QStringLiteral("Das Formular konnte nicht geladen werden.");
    }
    m_laden->hide();
    if (!fehler.isEmpty()) {
        zeigeFehler(fehler);
        co_return;
    }
    _uebernehmen(formular);
}

// Used instead of _uebernehmen, so the form's widgets do not exist here and the only button added
// is the one that closes the dialog.
void BelegVersand::zeigeFehler(const QString &text)
{
    setzeTitel(QStringLiteral("Dokument versenden"));
    inhalt()->addWidget(absatz(text, Schrift::text(), QStringLiteral("versand-fehler")));
    auto *schliessen = new TextKnopf(QStringLiteral("Schliessen"), [this] { done(QDialog::Rejected); }, this);
    schliessen->setObjectName(QStringLiteral("versand-schliessen"));
    knoepfe()->addWidget(schliessen);
    adjustSize();
}

// Turns the loading dialog into the form, in a fixed order: m_formular first, because both column
// builders dereference it, then m_wahl, because the recipients block is built on it, and the send
// button last.
void BelegVersand::_uebernehmen(const beleg::Versandformular &f)
{
    m_formular = f;
    // The preset recipient is used when there is one, otherwise the form's own "to" address.
    m_wahl = new EmpfaengerWahl(f.grenze, f.kannCc, f.vorgabe.isEmpty() ? f.to : f.vorgabe, f.auswahl(), this);
    m_vorlageId = f.gewaehlt;
    // The link button starts ticked for offers only. Another kind of document with a link still
    // gets the tick box, but unticked.
    m_mitKnopf = f.link && f.istAngebot();
    connect(m_wahl, &EmpfaengerWahl::geaendert, this, &BelegVersand::_geaendert);

    setzeTitel(f.headline);
    // C++ leaves open which of the two columns is built first, so neither builder may rely on a
    // member that the other one sets.
    auto *spalten = new VersandSpalten(hauptSpalte(), seitenSpalte(), versandZweiSpaltenAb, versandSeitenBreite);
    spalten->setObjectName(QStringLiteral("versand-spalten"));
    inhalt()->addWidget(spalten, 1);

    m_abbrechen = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
    m_abbrechen->setObjectName(QStringLiteral("versand-abbrechen"));
    knoepfe()->addWidget(m_abbrechen);
    TextStil rot = Schrift::klein();
    rot.farbe = QColor::fromRgba(versandGrundRot);
    m_grund = textLabel(QString(), rot);
    m_grund->setObjectName(QStringLiteral("empf-grund"));
    m_grund->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    knoepfe()->addWidget(m_grund);
    m_absenden = new Knopf({.text = QStringLiteral("Absenden"), .art = KnopfArt::primaer}, this);
    m_absenden->setObjectName(QStringLiteral("versand-absenden"));
    knoepfe()->addWidget(m_absenden);
    // Sets the first state of the send button, now that the reason label and the button both
    // exist.
    _geaendert();

    // The form takes the room the window gives it: 24 px from its edges, at most 1000 × 820.
    setMinimumSize(0, 0);
    // Without a parent there is no window to measure; the dialog then takes its largest size and
    // is not moved.
    QWidget *fenster = parentWidget() ? parentWidget()->window() : nullptr;
    // For a window of 900 × 800 this gives 900 - 48 = 852 wide and 800 - 48 = 752 high, placed 24
    // px from the left and top edges. At 1400 wide the upper limit of 1000 applies and the dialog
    // starts at (1400 - 1000) / 2 = 200.
    const int breite = fenster ? std::min(versandHoechstBreite, fenster->width() - 2 * versandFensterAbstand) : versandHoechstBreite;
    const int hoehe = fenster ? std::min(versandHoechstHoehe, fenster->height() - 2 * versandFensterAbstand) : versandHoechstHoehe;
    resize(breite, hoehe);
    if (fenster)
        move(fenster->mapToGlobal(QPoint((fenster->width() - breite) / 2, (fenster->height() - hoehe) / 2)));
}

// Builds the column with the inputs and keeps pointers to them for _geaendert, sende and
// setzeSendet. The template field exists only when there are templates, and the tick box only when
// there is a link, which is why setzeSendet tests both before use.
QWidget *BelegVersand::hauptSpalte()
{
    const beleg::Versandformular &f = *m_formular;
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 4, 0);
    spalte->setSpacing(12);
    m_block = new EmpfaengerBlock(m_wahl, true, _hinweis());
    spalte->addWidget(m_block);
    if (m_beleg.sentAt)
        spalte->addWidget(versandKlein(beleg_versand::bisher(m_beleg), QStringLiteral("empf-bisher")));
    if (!f.vorlagen.isEmpty()) {
        QList<AuswahlOption> optionen;
        for (const beleg::Vorlage &v : f.vorlagen)
            optionen.append({QString::number(v.id), v.anzeige()});
        m_vorlage = new AuswahlFeld({.label = QStringLiteral("Vorlage"),
                                     .wert = QString::number(m_vorlageId),
                                     .optionen = optionen,
                                     .onChanged = [this](const QString &wert) { waehleVorlage(wert); },
                                     .unbekanntLeer = true});
        m_vorlage->setObjectName(QStringLiteral("versand-vorlage"));
        spalte->addWidget(m_vorlage);
        spalte->addWidget(versandKlein(QStringLiteral("Ändert Betreff und Text unten. Was ihr danach tippt, bleibt – die Vorlage "
                                               "selbst wird nicht verändert.")));
    }
    m_betreff = new Feld({.text = f.subject, .label = QStringLiteral("Betreff"), .mitAbstand = false});
    m_betreff->setObjectName(QStringLiteral("versand-betreff"));
    // The subject decides whether sending is possible, so each change is checked. The message has
    // no such connection, because an empty one does not block sending.
    connect(m_betreff, &Feld::textGeaendert, this, [this] { _geaendert(); });
    spalte->addWidget(m_betreff);
    m_nachricht = new Feld({.text = f.body, .label = QStringLiteral("Nachricht"), .zeilen = 12, .mitAbstand = false});
    m_nachricht->setObjectName(QStringLiteral("versand-nachricht"));
    // Up to 20 lines high, then it scrolls.
    m_nachricht->mehrzeilig()->setMaximumHeight(m_nachricht->mehrzeilig()->fontMetrics().lineSpacing() * 20 + 20);
    spalte->addWidget(m_nachricht);
    if (f.signaturAktiv)
        spalte->addWidget(versandSignaturHinweis(f.signaturMarke, f.signaturText));
    if (f.link) {
        // The tick box writes straight to m_mitKnopf, which sende reads; it has no influence on
        // whether sending is possible.
        m_knopf = new Haken(QStringLiteral("Knopf «") + f.knopfLabel + QStringLiteral("» einfügen"), m_mitKnopf,
                            [this](bool an) { m_mitKnopf = an; });
        m_knopf->setObjectName(QStringLiteral("versand-mit-knopf"));
        spalte->addWidget(m_knopf);
        auto *unter = versandKlein(QStringLiteral("Die Nachricht geht dann als HTML-Mail mit Knopf raus, mit reinem Text als "
                                           "Rückfallebene."));
        unter->setContentsMargins(26, 0, 0, 0);
        spalte->addWidget(unter);
    }
    spalte->addStretch(1);
    return w;
}

// Builds the column about acceptance, attachment and sender. The acceptance card appears for
// offers only, even when they have no link, since the card then explains why.
QWidget *BelegVersand::seitenSpalte()
{
    const beleg::Versandformular &f = *m_formular;
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    if (f.istAngebot()) {
        auto *karte = new Karte({.kompakt = true, .titel = QStringLiteral("Annahme durch den Kunden"), .kind = versandAnnahme(f, m_scope)});
        karte->setObjectName(QStringLiteral("versand-versandAnnahme"));
        spalte->addWidget(karte);
    }
    auto *anhang = new Karte({.kompakt = true, .titel = QStringLiteral("Anhang")});
    anhang->setObjectName(QStringLiteral("versand-anhang"));
    QVBoxLayout *k = anhang->inhalt();
    k->setSpacing(8);
    k->addWidget(versandKlein(QStringLiteral("Das PDF wird automatisch angehängt.")));
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = f.id;
    const QString datei = m_beleg.pdfDatei();
    auto *ansehen = new Knopf({.text = QStringLiteral("Vorher ansehen"),
                               .onPressed =
                                   [this, repository, id, datei] {
                                       // The preview runs in the dialog's scope and reports to the
                                       // dialog, independently of the sending. Repository, id and
                                       // file name are captured by value for the later click.
                                       m_scope.starte([this, repository, id, datei] {
                                           const belege_aktion::ByteLader laden = [repository, id] { return repository->pdf(id); };
                                           return belege_aktion::dateiLadenUndOeffnen(this, laden, datei);
                                       });
                                   },
                               .klein = true});
    ansehen->setObjectName(QStringLiteral("versand-vorher-ansehen"));
    k->addWidget(ansehen, 0, Qt::AlignLeft);
    k->addWidget(new Trenner);
    k->addWidget(versandUeberschrift(QStringLiteral("ABSENDER")));
    auto *absender = textLabel(f.absenderMarke + u'\n' + f.absenderAdresse, Schrift::text());
    absender->setObjectName(QStringLiteral("versand-absender"));
    absender->setWordWrap(true);
    k->addWidget(absender);
    // The field edits the shared m_antwortAn object, from which sende takes the value; the field
    // itself is kept only for locking.
    m_antwortAnFeld = new AntwortAnFeld(m_antwortAn, true, nullptr, m_container);
    k->addWidget(m_antwortAnFeld);
    k->addWidget(versandKlein(QStringLiteral("Versandweg: ") + f.versandweg + QStringLiteral(". Umstellen unter Einstellungen."),
                       QStringLiteral("versand-weg")));
    spalte->addWidget(anhang);
    spalte->addStretch(1);
    return w;
}

// Picks the hint under the recipients, the first matching case winning: none if the form allows no
// CC, then the missing address, then the note on the billing address. Copy-only entries do not
// count as a possible main recipient. If the only entry with a mail address is copy-only, the text
// thus says that no address is on file.
QString BelegVersand::_hinweis() const
{
    const beleg::Versandformular &f = *m_formular;
    if (!f.kannCc)
        return QString();
    bool anWaehlbar = false;
    bool rechnungsadresse = false;
    for (const beleg::Adresse &a : f.auswahl()) {
        anWaehlbar = anWaehlbar || (a.waehlbar && !a.nurKopie && !a.mail.isEmpty());
        rechnungsadresse = rechnungsadresse || (a.waehlbar && a.quelle == QLatin1String("rechnungsadresse"));
    }
    if (!anWaehlbar)
        return QStringLiteral("Für diesen Kunden ist keine E-Mail-Adresse hinterlegt. Tippt eine ein oder tragt sie beim "
                              "Kunden nach.");
    if (f.geheAnRechnungsadresse())
        return rechnungsadresse ? QStringLiteral("Rechnungen, Zahlungserinnerungen und Mahnungen gehen an die Rechnungsadresse.")
                                : QStringLiteral("Für diesen Kunden ist keine Rechnungsadresse hinterlegt – darum die allgemeine.");
    return QString();
}

// Replaces subject and message with those of the chosen template, including anything typed before.
// An id that matches no template leaves both texts as they are. The id itself is not sent; only
// the resulting texts are.
void BelegVersand::waehleVorlage(const QString &wert)
{
    if (m_sendet || !m_formular)
        return;
    m_vorlageId = wert.toLongLong();
    for (const beleg::Vorlage &v : m_formular->vorlagen) {
        if (v.id == m_vorlageId) {
            m_betreff->setzeText(v.subject);
            m_nachricht->setzeText(v.body);
        }
    }
    _geaendert();
}

// The single place that decides whether the mail can be sent: nothing is being sent, the
// recipients give no reason against it, and the subject is more than spaces. The send button has
// an action only then. The label shows the recipients' reason, so a blank subject disables the
// button without a text.
void BelegVersand::_geaendert()
{
    // Signals may arrive while the form is still being built. m_absenden is created last, so once
    // it is set, the other widgets used here exist too.
    if (!m_formular || !m_absenden)
        return;
    const std::optional<QString> grund = m_wahl->grund();
    const bool frei = !m_sendet && !grund && !m_betreff->text().trimmed().isEmpty();
    m_grund->setText(grund && !m_sendet ? *grund : QString());
    m_grund->setVisible(grund && !m_sendet);
    m_absenden->setzeAktion(frei ? std::function<void()>([this] { _absenden(); }) : std::function<void()>());
}

// Checks the state again at the click, so a second click during sending starts nothing.
void BelegVersand::_absenden()
{
    if (m_sendet || !m_wahl || !m_wahl->gueltig())
        return;
    m_scope.starte([this] { return sende(); });
}

// Locks the form, copies its values, and passes the question, the call and the request body to
// unumkehrbar. An empty result unlocks the form so the user can try again; a result closes the
// dialog and shows the server's message on the parent window.
QCoro::Task<> BelegVersand::sende()
{
    const Arbeit arbeit(this);
    // Taken before the wait and guarded, because the message is shown after the dialog has closed
    // and the parent may have been destroyed by then.
    const QPointer<QWidget> fenster = parentWidget();
    setzeSendet(true);
    const beleg::Versandformular f = *m_formular;
    const auto repository = m_container.read(belegRepositoryProvider);
    const qint64 id = f.id;
    const QString an = m_wahl->anAdresse();
    const QStringList cc = m_wahl->cc();
    const QStringList bcc = m_wahl->bcc();
    const QString betreff = m_betreff->text().trimmed();
    const QString text = m_nachricht->text();
    // The tick alone is not enough: without a link in the form there is nothing for the button to
    // lead to.
    const bool mitKnopf = f.link && m_mitKnopf;
    const std::optional<QString> antwortAn = m_antwortAn->wert();
    belege_aktion::Unumkehrbar<BelegErgebnis> a;
    a.frage = belege_aktion::Rueckfrage::sendenAn(f.artName(), f.number, an, cc, bcc);
    a.ungewiss = QStringLiteral("Der Server hat nicht rechtzeitig geantwortet. Ob die E-Mail verschickt wurde, zeigen der "
                                "Vermerk «Versendet» am Dokument und das Postfach des Projekts – bitte dort nachsehen, bevor "
                                "ihr sie noch einmal schickt.");
    // The call and the body below are built from the same local copies, so they describe the same
    // mail. The key is not made here but handed in by unumkehrbar.
    a.einmal = [repository, id, an, cc, bcc, betreff, text, mitKnopf, antwortAn](QString schluessel) {
        return repository->senden(id, an, cc, bcc, betreff, text, mitKnopf, antwortAn, schluessel);
    };
    a.pfand = m_pfand;
    a.koerper = BelegRepository::sendenKoerper(an, cc, bcc, betreff, text, mitKnopf, antwortAn).alsJson();
    const std::optional<BelegErgebnis> ergebnis = co_await belege_aktion::unumkehrbar(this, a);
    // The dialog may have been closed during the wait; nothing of the form is touched in that
    // case.
    if (!offen())
        co_return;
    // Reloads the documents even without a result, because the mail may have gone out although no
    // answer came.
    belegeNeuLaden(m_container, m_beleg.projectId, m_beleg.id);
    if (!ergebnis) {
        setzeSendet(false);
        co_return;
    }
    // m_sendet is still true here, so reject() would refuse to close the dialog.
    done(QDialog::Accepted);
    if (fenster && !ergebnis->meldung.isEmpty())
        aktion::melde(fenster, ergebnis->meldung);
}

// Locks or unlocks all inputs together. m_sendet changes first, because the closing call to
// _geaendert reads it to remove or restore the send action.
void BelegVersand::setzeSendet(bool sendet)
{
    m_sendet = sendet;
    m_abbrechen->setEnabled(!sendet);
    m_block->setzeAenderbar(!sendet);
    if (m_vorlage)
        m_vorlage->setEnabled(!sendet);
    m_betreff->setzeGesperrt(sendet);
    m_nachricht->setzeGesperrt(sendet);
    if (m_knopf)
        m_knopf->setEnabled(!sendet);
    m_antwortAnFeld->setzeAenderbar(!sendet);
    _geaendert();
}

void BelegVersand::reject()
{
    // While the mail goes out, neither Escape nor "Abbrechen" closes the dialog.
    if (m_sendet)
        return;
    Dialogfenster::reject();
}

// A request to close the window arrives as an event, so it needs its own check beside reject().
// Ignoring the event keeps the window open.
void BelegVersand::closeEvent(QCloseEvent *e)
{
    if (m_sendet) {
        e->ignore();
        return;
    }
    Dialogfenster::closeEvent(e);
}

namespace beleg_versand {

QCoro::Task<> zeigeVersand(QWidget *kontext, Beleg beleg, bool storno, ProviderContainer &container)
{
    // The window is the parent, not kontext itself, so a rebuild that deletes kontext does not
    // take the open dialog with it. It also serves to size the dialog and to show the final
    // message.
    auto *dialog = new BelegVersand(std::move(beleg), storno, kontext->window(), container);
    (void)co_await Dialogfenster::zeigeUndEntsorge(dialog, KlickDaneben::bleibt);
}

// Expects a set sentAt; hauptSpalte checks that before calling. A missing or empty recipient
// becomes a dash, while an empty CC or BCC is left out. With neither recipient nor copies the text
// ends in "an –.".
QString bisher(const Beleg &b)
{
    QString text = QStringLiteral("Bereits versendet am ") + belege_aktion::datumZeit(b.sentAt) + QStringLiteral(" an ")
                   + (b.sentTo && !b.sentTo->isEmpty() ? *b.sentTo : QStringLiteral("–"));
    if (b.sentCc && !b.sentCc->isEmpty())
        text += QStringLiteral(", CC ") + *b.sentCc;
    if (b.sentBcc && !b.sentBcc->isEmpty())
        text += QStringLiteral(", BCC ") + *b.sentBcc;
    return text + u'.';
}

} // namespace beleg_versand

} // namespace quorvel
