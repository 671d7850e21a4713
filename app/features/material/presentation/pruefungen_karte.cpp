/*
 * Shows the inspection proofs of one article and, for users with the inspection right, lets them
 * enter or remove one. The constructor builds the fixed frame once: a header, a list area and a
 * footer that holds the entry form. zeige() then refills header and list from voll() and only
 * updates the form, so typed input outlives a refresh. Entering and removing run as coroutines
 * through starte() and hand their change to lauf(), while opening a proof file asks the repository
 * directly.
 */
#include "pruefungen_karte.h"

#include "material_providers.h"
#include "pruef_eintrag.h"

#include "core/async/uhr.h"
#include "core/format.h"
#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/hinweis.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "core/ui/verweis.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/auth/presentation/authcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::material {

namespace {

// A value over a small grey line, as the columns of a proof row show them.
QWidget *spalte(QWidget *oben, const std::optional<QString> &unten, int mindestBreite = 0)
{
    // The returned widget has no parent yet, so the caller must place it in a layout. `oben`
    // becomes its child through the layout. A missing or empty `unten` adds no second line, so no
    // blank label takes up height.
    auto *w = new QWidget;
    w->setMinimumWidth(mindestBreite);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    l->addWidget(oben);
    if (unten && !unten->isEmpty())
        l->addWidget(artikel_karten::klein(*unten));
    return w;
}

QString angemeldeterName(ProviderContainer &container)
{
    // Reads the state once and does not follow later changes. With nobody signed in the name is
    // empty and the inspector field starts blank.
    const AuthState zustand = container.read(authControllerProvider);
    return zustand.user ? zustand.user->name : QString();
}

} // namespace

QString pruefErgebnisArt(const QString &ergebnis)
{
    // The comparison is exact, so a result in other spelling or case falls through to the empty
    // kind at the end.
    if (ergebnis == u"bestanden")
        return QStringLiteral("ok");
    if (ergebnis == u"mangel")
        return QStringLiteral("warn");
    if (ergebnis == u"durchgefallen")
        return QStringLiteral("err");
    return {};
}

PruefungenKarte::PruefungenKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent)
    : ArtikelKarte(voll, container, parent)
{
    setObjectName(QStringLiteral("pruefungen-karte"));
    auto *karte = new Karte({});
    // The header gets a widget and layout of its own so that zeige() can empty it without touching
    // the list or the footer.
    auto *kopf = new QWidget;
    m_kopf = new QVBoxLayout(kopf);
    m_kopf->setContentsMargins(0, 0, 0, 0);
    karte->inhalt()->addWidget(kopf);
    m_zeilen = artikel_karten::zeilenIn(karte->inhalt());

    // The inspector's name is filled in once per card, so that an emptied field stays empty.
    m_eintrag = new PruefEintrag(angemeldeterName(container));
    // The form only supplies its buttons; the action of the enter button is set here because the
    // card holds the article id and the way to send.
    sperrbar(m_eintrag->dateiKnopf());
    sperrbar(m_eintrag->eintragenKnopf())->setzeAktion([this] { eintragen(); });
    m_keineArt = artikel_karten::klein(QStringLiteral(
        "Es ist keine Prüfart aktiv. Unter Einstellungen lässt sich festlegen, welche Prüfungen im Haus vorkommen."));
    m_keineArt->setObjectName(QStringLiteral("keine-pruefart"));
    // The footer holds both the hint and the form; zeige() shows one or the other, depending on
    // whether the article offers any kinds of inspection.
    auto *fuss = new QWidget;
    auto *fl = new QVBoxLayout(fuss);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(m_keineArt);
    fl->addWidget(m_eintrag);
    m_fuss = artikel_karten::fuss(fuss);
    karte->inhalt()->addWidget(m_fuss);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(karte);
    // Must stay last: zeige() uses the header, list, footer, hint and form created above. Called
    // from the constructor, it runs this class's version, even for an object of a derived class.
    zeige();
}

void PruefungenKarte::zeige()
{
    const ArtikelVoll &v = voll();
    const bool pruefen = v.rechte.pruefen;

    // Header and list are emptied before they are filled, otherwise each refresh would add its
    // rows below the old ones.
    leereLayout(m_kopf);
    QList<QWidget *> marken;
    // With 2 overdue and 3 coming due the header gets an "err" badge and then a "warn" badge. With
    // both counts at 0 no row is added and the header stays empty, without its 8 pixel gap below.
    if (v.pruefStand.ueberfaellig > 0)
        marken.append(new ArtMarke(QString::number(v.pruefStand.ueberfaellig) + QStringLiteral(" überfällig"), QStringLiteral("err")));
    if (v.pruefStand.faellig > 0)
        marken.append(new ArtMarke(QString::number(v.pruefStand.faellig) + QStringLiteral(" in den nächsten ")
                                    + format::anzahl(v.pruefFristTage, u"Tag", u"Tagen") + QStringLiteral(" fällig"),
                                QStringLiteral("warn")));
    if (!marken.isEmpty()) {
        QWidget *zeile = artikel_karten::fliesszeile(marken, 8, 6);
        zeile->setObjectName(QStringLiteral("pruef-stand"));
        zeile->setContentsMargins(0, 0, 0, 8);
        m_kopf->addWidget(zeile);
    }

    leereLayout(m_zeilen);
    if (v.pruefungen.isEmpty()) {
        m_zeilen->addWidget(artikel_karten::leer(QStringLiteral("Noch kein Prüfnachweis hinterlegt.")));
        // The explanation of what belongs here goes only to users who can enter a proof; others
        // see just the empty notice.
        if (pruefen)
            m_zeilen->addWidget(new Hinweis(QStringLiteral(
                "Hierher gehört, was eine Prüfung belegt: das Protokoll der Prüffirma, ein Foto des Prüfblatts, der Ausdruck "
                "aus dem Prüfgerät. Prüft eine Firma mehrere Geräte auf einem Blatt, reicht es, die Datei einmal anzuhängen "
                "und beim zweiten Gerät dieselbe Seite anzugeben.")));
    }
    for (const Pruefnachweis &p : v.pruefungen)
        m_zeilen->addWidget(nachweisZeile(p, pruefen));

    // The right hides the footer as a whole, so the two switches below it matter only to users who
    // can inspect.
    m_fuss->setVisible(pruefen);
    m_keineArt->setVisible(v.pruefarten.isEmpty());
    m_eintrag->setVisible(!v.pruefarten.isEmpty());
    // The form is kept and handed the new article instead of being rebuilt, since a new form would
    // lose what the user has typed.
    m_eintrag->zeige(v);
}

QWidget *PruefungenKarte::nachweisZeile(const Pruefnachweis &p, bool pruefen)
{
    const QString nummer = QString::number(p.id);
    QLabel *wer = textLabel(p.wer(), Schrift::nummer(farbe::c(farbe::text)));
    // True when the proof names neither a unit nor a non-empty item number. Such a row gets "Gerät
    // entfernt" under its first column.
    const bool ohneGeraet = !p.unitId && !(p.prueflingNr && !p.prueflingNr->isEmpty());
    QList<QWidget *> teile{
        spalte(wer, ohneGeraet ? std::optional<QString>(QStringLiteral("Gerät entfernt")) : std::nullopt, 110),
        spalte(textLabel(p.pruefart, Schrift::text()), p.regelwerk),
        spalte(textLabel(format::datum(p.geprueftAm), Schrift::text()), p.pruefer),
        new ArtMarke(p.ergebnisText, pruefErgebnisArt(p.ergebnis)),
    };
    if (p.naechstePruefung) {
        const QString datum = format::datum(p.naechstePruefung);
        // The level depends on the current time and the article's notice period, so it is worked
        // out anew each time the row is built. Here "faellig" means already overdue, unlike
        // pruefStand.faellig in the header, which counts those still coming due. No level at all
        // matches neither comparison and ends in the plain "nächste" text.
        const std::optional<QString> stufe = p.stufe(Uhr::aktuell().jetzt(), voll().pruefFristTage);
        if (stufe == u"faellig")
            teile.append(new ArtMarke(QStringLiteral("überfällig seit ") + datum, QStringLiteral("err")));
        else if (stufe == u"bald")
            teile.append(new ArtMarke(QStringLiteral("fällig ") + datum, QStringLiteral("warn")));
        else
            teile.append(textLabel(QStringLiteral("nächste ") + datum, Schrift::text()));
    }
    if (p.hatDatei) {
        auto *datei = new QWidget;
        auto *dl = new QHBoxLayout(datei);
        dl->setContentsMargins(0, 0, 0, 0);
        dl->setSpacing(4);
        auto *symbol = new QLabel;
        symbol->setPixmap(symbolIcon(Symbol::dokument, farbe::c(farbe::primaer)).pixmap(16, 16));
        dl->addWidget(symbol);
        // The handler captures a copy of the proof. `p` refers into the article's list, and the
        // click comes long after this method has returned.
        auto *link = new Verweis(p.dateiname.value_or(QStringLiteral("Nachweis")), [this, p] { nachweisOeffnen(p); },
                                 KnopfEnde::ohne, 13);
        link->setObjectName(QStringLiteral("nachweis-") + nummer);
        dl->addWidget(link);
        if (p.seite)
            dl->addWidget(artikel_karten::klein(QStringLiteral("S. ") + QString::number(*p.seite)));
        teile.append(datei);
    }
    if (p.notiz)
        teile.append(artikel_karten::klein(*p.notiz));

    auto *zeile = new QWidget;
    zeile->setObjectName(QStringLiteral("nachweis-zeile-") + nummer);
    auto *l = new QHBoxLayout(zeile);
    l->setContentsMargins(0, 5, 0, 5);
    // The stretch of 1 gives the details all spare width, which pushes the remove button to the
    // end of the row; that button stays at the top when the details grow taller.
    l->addWidget(artikel_karten::fliesszeile(teile, 14, 6), 1);
    if (pruefen) {
        QWidget *weg = sperrbar(artikel_karten::entfernenKnopf(QStringLiteral("Nachweis entfernen"), [this, p] { entfernen(p); }));
        weg->setObjectName(QStringLiteral("nachweis-entfernen-") + nummer);
        l->addWidget(weg, 0, Qt::AlignTop);
    }
    return zeile;
}

void PruefungenKarte::eintragen()
{
    // Kind and date are checked before anything is started, and only the first gap is reported. An
    // empty date text counts as missing too.
    if (!m_eintrag->art()) {
        aktion::melde(this, QStringLiteral("Bitte eine Prüfart wählen."));
        return;
    }
    if (!m_eintrag->datum() || m_eintrag->datum()->isEmpty()) {
        aktion::melde(this, QStringLiteral("Bitte angeben, wann geprüft wurde."));
        return;
    }
    // Article id and entry are taken now and captured by value, so edits made in the form while
    // the request runs do not alter what is sent.
    const qint64 artikel = id();
    const PruefungsEintrag eintrag = m_eintrag->eintrag();
    starte([this, artikel, eintrag]() -> QCoro::Task<> {
        TechnikAenderung aenderung = [artikel, eintrag](TechnikRepository &r) { return r.pruefungEintragen(artikel, eintrag); };
        const bool ok = co_await lauf(std::move(aenderung));
        // The form is cleared only after success; after a failure the input stays for another try.
        if (ok)
            m_eintrag->leereNachEintrag();
    });
}

void PruefungenKarte::nachweisOeffnen(const Pruefnachweis &p)
{
    // Opening a proof is no change: it may run beside one.
    const std::shared_ptr<TechnikRepository> repository = m_container.read(technikRepositoryProvider);
    const qint64 artikel = id();
    const qint64 pruefung = p.id;
    // A proof without a file name gets one from its id, so 42 becomes "nachweis-42.pdf". The link
    // in the row shows just "Nachweis" in that case.
    const QString name = p.dateiname.value_or(QStringLiteral("nachweis-") + QString::number(p.id) + QStringLiteral(".pdf"));
    // The captured shared pointer keeps the repository alive while the file loads. This path does
    // not go through lauf(), as nothing is changed.
    starte([this, repository, artikel, pruefung, name]() -> QCoro::Task<> {
        QCoro::Task<QByteArray> laden = repository->pruefNachweis(artikel, pruefung);
        co_await artikel_karten::dateiZeigen(this, std::move(laden), name);
    });
}

void PruefungenKarte::entfernen(const Pruefnachweis &p)
{
    const qint64 artikel = id();
    const qint64 pruefung = p.id;
    starte([this, artikel, pruefung]() -> QCoro::Task<> {
        // The question is awaited inside the coroutine, so the request is built only after a yes;
        // any other answer ends it without a change.
        const bool ja = co_await aktion::frageNach(this, QStringLiteral("Entfernen"),
                                                   QStringLiteral("Diesen Prüfnachweis wirklich entfernen?"),
                                                   QStringLiteral("Prüfnachweis entfernen"), true);
        if (!ja)
            co_return;
        TechnikAenderung aenderung = [artikel, pruefung](TechnikRepository &r) { return r.pruefungEntfernen(artikel, pruefung); };
        // The result is not needed, as there is no input to clear. The row itself is not taken out
        // here; rows change only when zeige() rebuilds the list.
        co_await lauf(std::move(aenderung));
    });
}

} // namespace quorvel::material
