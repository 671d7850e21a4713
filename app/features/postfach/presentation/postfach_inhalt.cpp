/*
 * Shows a project's sent mail as rows that fold open under section titles. PostfachInhalt watches
 * the provider and passes each answer to one lasting PostfachListe, which flattens the sections
 * into rows and gives them to a ZeilenStapel under keys made from their content. A PostfachEintrag
 * builds its header at once and its details when first opened, and reports each change to the
 * list. The list remembers the ids of opened mails, so a row that is built anew starts open again.
 * Attachments are loaded only on a click.
 */
#include "postfach_inhalt.h"

#include "postfach_providers.h"

#include "core/async/taskscope.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/hinweiskasten.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/kasten.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/trenner.h"
#include "core/ui/zeilenstapel.h"

#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QVBoxLayout>

#include <optional>

namespace quorvel {

namespace {

QLabel *postfachKlein(const QString &text, const QString &schluessel = {})
{
    return absatz(text, Schrift::klein(), schluessel);
}

// Returns the same label, so that the call can wrap the expression that creates it.
QLabel *waehlbar(QLabel *label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// The title row of a mail: a control of its own, so that Tab reaches it and Return or Space
// opens it.
class PostfachKopf final : public Klickflaeche, public Nachfuellbar
{
public:
    explicit PostfachKopf(std::function<void()> umschalten) : Klickflaeche(std::move(umschalten)) {}

    // Its action opens its own mail, whichever mail that shows.
    bool passtZu(const QWidget *zwilling) const override
    {
        // The cast needs a twin of the same class. An open header does not match a closed one, so
        // the fold state a header announces stays true to its row.
        return static_cast<const PostfachKopf *>(zwilling)->aufgeklappt() == aufgeklappt();
    }
    // Nothing is taken over, above all not the twin's action: that one holds a pointer to the
    // twin's own PostfachEintrag and would dangle once that entry is deleted.
    void uebernimm(QWidget *) override {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        malHoverGrund(p, farbe::hoverZeile);
    }
};

// A row of the list: a section's title or one of its mails.
struct PostfachZeile
{
    int bereich = 0; // the section's number, from 1
    QString titel; // "<titel> · <n>" of a title row
    std::optional<PostfachMail> mail;
};

// Everything a mail's row shows, so that a mail that reads differently after a reload gets a
// new row.
size_t abdruck(const PostfachMail &m)
{
    // A field the row shows or uses has to be in this list, or a change to it would leave the old
    // row standing. Unset and empty texts count as equal here, which fits because the row treats
    // them alike.
    QStringList teile{m.createdAt,
                      m.subject,
                      m.recipients,
                      m.recipientsCc.value_or(QString()),
                      m.recipientsBcc.value_or(QString()),
                      m.userName.value_or(QString()),
                      m.ok ? QStringLiteral("1") : QStringLiteral("0"),
                      m.error.value_or(QString()),
                      m.body,
                      m.buttonLabel.value_or(QString()),
                      m.buttonUrl.value_or(QString())};
    for (const PostfachAnhang &a : m.anhang)
        teile << a.name << a.datei;
    // The separator keeps neighbouring fields apart: without it "ab", "c" and "a", "bc" would both
    // join to "abc" and give the same hash.
    return qHash(teile.join(QChar(0x1f)));
}

QString zeilenSchluessel(const PostfachZeile &z)
{
    // The number keeps two sections with the same title and count apart. Section 2, "Angebote"
    // with 3 mails, gets "bereich-2-Angebote · 3", so a changed count also makes a new title row.
    if (!z.mail)
        return QStringLiteral("bereich-%1-").arg(z.bereich) + z.titel;
    // The id separates mails with the same wording; the hash changes the key when the same mail
    // comes back with other content.
    return QStringLiteral("mail-%1-%2").arg(z.mail->id).arg(abdruck(*z.mail));
}

} // namespace

// ---- One mail

PostfachEintrag::PostfachEintrag(qint64 projektId, const PostfachMail &mail, bool offen,
                                 std::function<void(bool)> umgeschaltet, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_projektId(projektId), m_mail(mail), m_umgeschaltet(std::move(umgeschaltet)), m_container(container)
{
    setObjectName(QStringLiteral("mail-%1").arg(mail.id));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(6);
    // The constructor's parameter hides the method of the same name, so this-> is needed to ask
    // for the state at the time of the press.
    auto *kopf = new PostfachKopf([this] { setzeOffen(!this->offen()); });
    kopf->setObjectName(QStringLiteral("mail-kopf-%1").arg(mail.id));
    kopf->setAccessibleName(zeitText(mail) + u' ' + mail.subject);
    auto *fluss = new FliessLayout(8, 4, kopf);
    fluss->setContentsMargins(6, 6, 6, 6);
    auto *zeit = textLabel(zeitText(mail), Schrift::klein());
    zeit->setObjectName(QStringLiteral("mail-zeit-%1").arg(mail.id));
    fluss->addWidget(zeit);
    auto *betreff = textLabel(mail.subject, Schrift::text());
    betreff->setObjectName(QStringLiteral("mail-betreff-%1").arg(mail.id));
    fluss->addWidget(betreff);
    if (!mail.ok) {
        auto *marke = new KleineMarke(QStringLiteral("nicht zugestellt"), MarkenArt::fehler);
        marke->setObjectName(QStringLiteral("mail-fehlgeschlagen-%1").arg(mail.id));
        fluss->addWidget(marke);
    }
    if (!mail.anhang.isEmpty()) {
        auto *marke = new KleineMarke(format::anzahl(mail.anhang.size(), u"Anhang", u"Anhänge"), MarkenArt::neutral);
        marke->setObjectName(QStringLiteral("mail-anhaenge-%1").arg(mail.id));
        fluss->addWidget(marke);
    }
    // The labels let the mouse through, so a click on the time or subject reaches the header
    // beneath. This has to follow the last label, since one added later would catch its own
    // clicks.
    for (QLabel *l : kopf->findChildren<QLabel *>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Set before setzeOffen() below, which uses it to mark the header as open.
    m_kopf = kopf;
    layout->addWidget(kopf);
    // Going through setzeOffen() builds the details as a click would. It also calls the callback,
    // which here only inserts an id the list already holds.
    if (offen)
        setzeOffen(true);
}

QString PostfachEintrag::zeitText(const PostfachMail &mail)
{
    // The converted local time comes first; the code below is for a time stamp that could not be
    // converted.
    if (const std::optional<QString> lokal = format::ortszeit(mail.createdAt))
        return *lokal;
    QString text = format::datum(mail.createdAt);
    // The clock time sits at positions 11 to 15, so 16 characters are the least that hold it.
    // "2024-03-05T14:07:00" gives "14:07", while a bare "2024-03-05" shows its date only.
    if (mail.createdAt.size() >= 16)
        text += u' ' + mail.createdAt.mid(11, 5);
    return text;
}

bool PostfachEintrag::passtZu(const QWidget *zwilling) const
{
    // Details once opened stay with their mail.
    const auto *z = static_cast<const PostfachEintrag *>(zwilling);
    // The project id must agree because uebernimm() does not copy it, and attachments are
    // requested with it.
    return !m_details && !z->m_details && z->m_projektId == m_projektId;
}

void PostfachEintrag::uebernimm(QWidget *zwilling)
{
    auto *z = static_cast<PostfachEintrag *>(zwilling);
    // The details do not exist yet on either side, so the new mail is enough: baueDetails() and
    // oeffneAnhang() read it from here later.
    m_mail = z->m_mail;
    // Unlike the header's action, this callback holds the list and the mail's id, not the twin, so
    // it can be copied.
    m_umgeschaltet = z->m_umgeschaltet;
}

bool PostfachEintrag::offen() const
{
    // Asks about visibility within this row. An opened mail thus counts as open even while the
    // whole tab is hidden, when isVisible() would say false.
    return m_details && m_details->isVisibleTo(this);
}

void PostfachEintrag::setzeOffen(bool offen)
{
    // Besides sparing a needless callback, this protects the lines below: closing a row that has
    // no details yet ends here, so m_details is never null further down.
    if (offen == this->offen())
        return;
    // Built once, on the first opening, then only hidden and shown. Rows that stay closed never
    // pay for the details.
    if (offen && !m_details) {
        m_details = baueDetails();
        layout()->addWidget(m_details);
    }
    m_details->setVisible(offen);
    // m_kopf is the PostfachKopf from the constructor, so the cast to its base class holds.
    static_cast<Klickflaeche *>(m_kopf)->setzeAufgeklappt(offen);
    if (m_umgeschaltet)
        m_umgeschaltet(offen);
}

// The widget is returned without a parent; setzeOffen() puts it into the row's layout, which takes
// it over.
QWidget *PostfachEintrag::baueDetails()
{
    const PostfachMail &m = m_mail;
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("mail-details-%1").arg(m.id));
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(6, 0, 6, 10);
    l->setSpacing(6);
    QString an = QStringLiteral("An ") + m.recipients;
    if (m.userName && !m.userName->isEmpty())
        an += QStringLiteral(" · von ") + *m.userName;
    l->addWidget(postfachKlein(an, QStringLiteral("mail-an-%1").arg(m.id)));
    if (m.recipientsCc && !m.recipientsCc->isEmpty())
        l->addWidget(postfachKlein(QStringLiteral("CC ") + *m.recipientsCc, QStringLiteral("mail-cc-%1").arg(m.id)));
    if (m.recipientsBcc && !m.recipientsBcc->isEmpty()) {
        QLabel *bcc = postfachKlein(QStringLiteral("BCC ") + *m.recipientsBcc + QStringLiteral(" (nur intern)"),
                                    QStringLiteral("mail-bcc-%1").arg(m.id));
        bcc->setToolTip(QStringLiteral("Für die anderen Empfänger unsichtbar"));
        l->addWidget(bcc);
    }
    // The reason appears only for a mail that was not delivered; an error text on a delivered one
    // stays hidden.
    if (!m.ok && m.error && !m.error->isEmpty()) {
        auto *fehler = new Hinweiskasten(*m.error, MarkenArt::fehler);
        fehler->setObjectName(QStringLiteral("mail-fehler-%1").arg(m.id));
        l->addWidget(fehler);
    }
    QLabel *text = waehlbar(absatz(m.body, Schrift::text(), QStringLiteral("mail-text-%1").arg(m.id)));
    l->addWidget(new Kasten({.kind = text, .grund = farbe::flaecheNiedrig, .rand = farbe::rand, .innen = QMargins(12, 10, 12, 10)}));
    // The address decides whether the mail's button is mentioned. It appears as text to select and
    // copy, and a missing label leaves the quotation marks empty.
    if (m.buttonUrl && !m.buttonUrl->isEmpty())
        l->addWidget(waehlbar(postfachKlein(QStringLiteral("Knopf «") + m.buttonLabel.value_or(QString()) + QStringLiteral("»: ")
                                                + *m.buttonUrl,
                                            QStringLiteral("mail-knopf-%1").arg(m.id))));
    if (!m.anhang.isEmpty()) {
        auto *reihe = new QWidget;
        auto *fluss = new FliessLayout(8, 6, reihe);
        fluss->setContentsMargins(0, 0, 0, 0);
        int i = 0;
        for (const PostfachAnhang &a : m.anhang) {
            // The attachment is captured as a copy, since the loop's reference is gone by the time
            // of the click.
            auto *knopf = new Knopf({.text = a.name, .onPressed = [this, a] { oeffneAnhang(a); }, .klein = true});
            // The running number keeps names unique even when two attachments are called the same:
            // mail 12 has "mail-anhang-12-0", then "mail-anhang-12-1".
            knopf->setObjectName(QStringLiteral("mail-anhang-%1-%2").arg(m.id).arg(i++));
            knopf->setAccessibleName(a.name.isEmpty() ? QStringLiteral("Anhang öffnen") : a.name + QStringLiteral(" öffnen"));
            fluss->addWidget(knopf);
        }
        l->addWidget(reihe);
    }
    return w;
}

void PostfachEintrag::oeffneAnhang(const PostfachAnhang &anhang)
{
    const auto repository = m_container.read(postfachRepositoryProvider);
    // The ids and the attachment are copied, so the request does not read them from the row. The
    // row may be destroyed while the bytes are on their way, for instance by scrolling, and the
    // QPointer then turns null instead of dangling.
    laufScope().starte([kontext = QPointer<QWidget>(this), repository, pid = m_projektId, mid = m_mail.id, anhang] {
        return aktion::dateiLadenUndOeffnen(
            kontext, [repository, pid, mid, datei = anhang.datei] { return repository->anhang(pid, mid, datei); }, anhang.name);
    }, QStringLiteral("Anhang nicht geöffnet"));
}

// ---- The list

PostfachListe::PostfachListe(qint64 projektId, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_projektId(projektId), m_container(container)
{
    setObjectName(QStringLiteral("postfach-liste"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(postfachKlein(QStringLiteral("Was zu diesem Projekt hinausgegangen ist, im Wortlaut von damals und mit dem "
                                                   "Anhang von damals. Auch was nicht zugestellt werden konnte, steht hier – mit "
                                                   "dem Grund."),
                                    QStringLiteral("postfach-einleitung")));
    m_zeilen = new ZeilenStapel;
    layout->addWidget(m_zeilen);
    m_leer = untereinander({new Trenner(25), postfachKlein(QStringLiteral("Zu diesem Projekt ist noch nichts verschickt worden."),
                                                            QStringLiteral("postfach-leer"))});
    layout->addWidget(m_leer);
}

void PostfachListe::zeige(const Postfach &postfach)
{
    QList<PostfachZeile> zeilen;
    int bereich = 0;
    for (const PostfachBereich &b : postfach.bereiche) {
        // Counted before empty sections are skipped, so the number is the section's place in the
        // answer. With 2, 0 and 1 mails the titles get 1 and 3, and the third keeps its number
        // when the second fills up.
        ++bereich;
        if (b.mails.isEmpty())
            continue;
        // A title row is told from a mail row by its missing mail, both in zeilenSchluessel() and
        // when the widget is built.
        zeilen.append({bereich, b.titel + QStringLiteral(" · ") + QString::number(b.mails.size()), std::nullopt});
        for (const PostfachMail &m : b.mails)
            zeilen.append({bereich, QString(), m});
    }
    // Rows come and go as they scroll; the opened mails open again through their ids.
    m_zeilen->setzeDaten<PostfachZeile>(
        zeilen, zeilenSchluessel,
        [this](const PostfachZeile &z) -> QWidget * {
            if (!z.mail) {
                auto *titel = textLabel(z.titel, Schrift::titel());
                titel->setObjectName(QStringLiteral("postfach-bereich-%1").arg(z.bereich));
                titel->setContentsMargins(0, 0, 0, 4);
                return untereinander({new Trenner(25), titel});
            }
            const qint64 id = z.mail->id;
            // m_offen goes by the id and not by the row's key, so a mail whose content changed,
            // and which therefore gets a new row, still comes back open.
            return new PostfachEintrag(m_projektId, *z.mail, m_offen.contains(id), [this, id](bool offen) {
                if (offen)
                    m_offen.insert(id);
                else
                    m_offen.remove(id);
            }, m_container);
        },
        {}, [](const PostfachZeile &z) { return z.mail ? 1 : 0; });
    // Agrees with the loop above: sections without mails add no rows, so the note shows exactly
    // when the list has none.
    m_leer->setVisible(postfach.leer());
}

// ---- The tab

PostfachInhalt::PostfachInhalt(qint64 projektId, QWidget *parent, ProviderContainer &container) : QWidget(parent)
{
    setObjectName(QStringLiteral("postfach-inhalt"));
    // Both functions keep a reference to the container, so it has to outlive this tab.
    auto *ansicht = new AsyncView<Postfach>(
        [projektId, &container](const Postfach &postfach, QWidget *bisher) -> QWidget * {
            // `bisher` is null or the list returned here earlier, which makes the cast valid.
            // Keeping that list also keeps its memory of opened mails; a new one after each reload
            // would fold them all.
            auto *liste = static_cast<PostfachListe *>(bisher);
            if (!liste)
                liste = new PostfachListe(projektId, container);
            liste->zeige(postfach);
            return liste;
        },
        QStringLiteral("Das Postfach konnte nicht geladen werden."),
        [projektId, &container] { container.invalidate(postfachProvider(projektId)); });
    ansicht->setObjectName(QStringLiteral("postfach-ansicht"));
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(20, 16, 20, 24);
    spalte->addWidget(new Karte({.titel = QStringLiteral("Gesendete Nachrichten"), .kind = ansicht}));
    spalte->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RollSeite(innen));
    ansicht->beobachte(postfachProvider(projektId), container);
}

} // namespace quorvel
