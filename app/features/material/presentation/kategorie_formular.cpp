/*
 * Provides the form that creates or changes one category, and the follow-up shared by category
 * writes. Whether `m_eintrag` is set decides the mode: labels, starting values and the network
 * choice depend on it. The two choices write into `m_eltern` and `m_netz` as they change, while
 * the text fields are read only when saving. `speichern` locks the form against a second save and
 * starts `speichere`, which sends the values, asks for a fresh read and, on success, empties a new
 * form and runs the callback. `zeigeVerwaltung` brings a newly read tree into the choices.
 */
#include "kategorie_formular.h"

#include "material_providers.h"

#include "core/einstellungen.h"
#include "core/parse.h"
#include "core/ui/aktion.h"
#include "core/ui/feld.h"
#include "core/ui/knopf.h"

#include <QVBoxLayout>

namespace quorvel::material {

namespace {

QList<AuswahlOption> netzOptionen(const Beschriftungen &wahlen)
{
    QList<AuswahlOption> optionen;
    for (const auto &[wert, text] : wahlen)
        optionen.append({wert, text});
    return optionen;
}

// The value the network choice shows: the release when it is offered, else the first choice.
QString netzAnzeige(const QString &netz, const Beschriftungen &wahlen)
{
    // With "partner" and "alle" on offer and a release of "aus", the result is "partner", the
    // first choice. Without choices it is an empty string.
    for (const auto &[wert, text] : wahlen) {
        if (wert == netz)
            return netz;
    }
    return wahlen.isEmpty() ? QString() : wahlen.constFirst().first;
}

} // namespace

bool kategorieGeschrieben(QWidget *kontext, ProviderContainer &container, const std::optional<QString> &meldung)
{
    // Three outcomes: none means the write failed, an empty message means success with nothing to
    // say, and a text means success with a snack bar.
    if (!meldung)
        return false;
    technikNeuLaden(container);
    if (!meldung->isEmpty())
        aktion::melde(kontext, *meldung);
    return true;
}

QList<AuswahlOption> KategorieFormular::elternOptionen(const QList<KategorieZeile> &eintraege, std::optional<qint64> ohne)
{
    QList<AuswahlOption> optionen{{QString(), QStringLiteral("– oberste Ebene –")}};
    std::optional<qint64> ausgelassenAbTiefe;
    // Relies on the tree's order, each category directly followed by what lies below it. Editing B
    // in A (0), B (1), C (2), D (1) sets the mark to 1: C is skipped as 2 > 1, then D, at depth 1,
    // clears the mark and is offered again.
    for (const KategorieZeile &e : eintraege) {
        if (ausgelassenAbTiefe) {
            // Below the edited category until the next entry of its depth or higher up.
            if (e.kategorie.depth > *ausgelassenAbTiefe)
                continue;
            ausgelassenAbTiefe.reset();
        }
        if (ohne && e.kategorie.id == *ohne) {
            ausgelassenAbTiefe = e.kategorie.depth;
            continue;
        }
        optionen.append({QString::number(e.kategorie.id), e.kategorie.path});
    }
    return optionen;
}

KategorieFormular::KategorieFormular(std::optional<KategorieZeile> eintrag, const KategorienVerwaltung &verwaltung,
                                     std::function<void()> nachSpeichern, QWidget *parent, ProviderContainer &container)
    : QWidget(parent),
      m_container(container),
      m_eintrag(std::move(eintrag)),
      m_verwaltung(verwaltung),
      m_nachSpeichern(std::move(nachSpeichern))
{
    setObjectName(QStringLiteral("kategorie-formular"));
    // The parameter `eintrag` has been moved from, so everything below reads `m_eintrag`, as
    // `neu()` does.
    const bool istNeu = neu();
    if (m_eintrag) {
        // No parent becomes the empty string, which is the value of the "oberste Ebene" option.
        m_eltern = m_eintrag->kategorie.parentId ? QString::number(*m_eintrag->kategorie.parentId) : QString();
        // An entry without a release of its own is treated as "aus".
        m_netz = m_eintrag->netzFreigabe.value_or(QStringLiteral("aus"));
    } else {
        m_netz = QStringLiteral("aus");
    }

    m_name = new Feld({.text = m_eintrag ? m_eintrag->kategorie.name : QString(),
                       .label = QStringLiteral("Name"),
                       .platzhalter = istNeu ? QStringLiteral("z.B. Kameras") : QString(),
                       .pflicht = istNeu});
    m_name->setObjectName(QStringLiteral("kategorie-name"));
    m_elternFeld = new AuswahlFeld({.label = istNeu ? QStringLiteral("Übergeordnete Kategorie") : QStringLiteral("Übergeordnet"),
                                    .wert = m_eltern,
                                    .optionen = elternOptionen(m_verwaltung.kategorien,
                                                               m_eintrag ? std::optional(m_eintrag->kategorie.id) : std::nullopt),
                                    .onChanged = [this](const QString &wert) { m_eltern = wert; },
                                    .mitAbstand = true});
    m_elternFeld->setObjectName(QStringLiteral("kategorie-eltern"));
    m_sortierung = new Feld({.text = m_eintrag ? QString::number(m_eintrag->sortOrder) : QStringLiteral("0"),
                             .label = QStringLiteral("Sortierung"),
                             .hinweis = istNeu ? QStringLiteral("Kleinere Zahlen stehen weiter oben.") : QString(),
                             .zahl = true});
    m_sortierung->setObjectName(QStringLiteral("kategorie-sortierung"));
    m_kuerzel = new Feld({.text = m_eintrag ? m_eintrag->webSlug.value_or(QString()) : QString(),
                          .label = QStringLiteral("Kürzel Webseite"),
                          .platzhalter = QStringLiteral("z.B. mix")});
    m_kuerzel->setObjectName(QStringLiteral("kategorie-kuerzel"));
    const QString webHinweis =
        istNeu ? QStringLiteral("Nur nötig, wenn die Kategorie im VodEdev-Katalog auf der Webseite als eigener Filter erscheinen soll.")
               : QStringLiteral("Kürzel und Anzeigename steuern die Kategorie im VodEdev-Katalog auf ") + einstellungen::webKatalogHost
                     + QStringLiteral(". Bleiben beide leer, erscheint die Kategorie dort nicht als eigener Filter.");
    m_webName = new Feld({.text = m_eintrag ? m_eintrag->webLabel.value_or(QString()) : QString(),
                          .label = QStringLiteral("Anzeigename Webseite"),
                          .platzhalter = QStringLiteral("z.B. Bildmischer"),
                          .hinweis = webHinweis});
    m_webName->setObjectName(QStringLiteral("kategorie-webname"));

    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    for (QWidget *feld : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_elternFeld), static_cast<QWidget *>(m_sortierung),
                          static_cast<QWidget *>(m_kuerzel), static_cast<QWidget *>(m_webName)})
        spalte->addWidget(feld);
    // Decided once, here: `zeigeVerwaltung` refreshes an existing network field but neither adds
    // nor removes one.
    if (netzAuswahl()) {
        m_netzFeld = new AuswahlFeld({.label = QStringLiteral("Netz-Freigabe der Artikel"),
                                      .wert = netzAnzeige(m_netz, m_verwaltung.netzWahlen),
                                      .optionen = netzOptionen(m_verwaltung.netzWahlen),
                                      .onChanged = [this](const QString &wert) { m_netz = wert; },
                                      .hinweis = QStringLiteral("Netz-Freigabe: gilt für alle Artikel dieser Kategorie, die selbst nichts "
                                                                "anderes eingestellt haben. Unterkategorien erben sie nicht. "
                                                                "Dienstleistungen, Zumietartikel und stillgelegte Artikel bleiben draußen."),
                                      .mitAbstand = true});
        m_netzFeld->setObjectName(QStringLiteral("kategorie-netz"));
        spalte->addWidget(m_netzFeld);
    }
    m_knopf = new Knopf({.text = istNeu ? QStringLiteral("Anlegen") : QStringLiteral("Speichern"),
                         .onPressed = [this] { speichern(); },
                         .art = KnopfArt::primaer});
    m_knopf->setObjectName(QStringLiteral("kategorie-speichern"));
    spalte->addWidget(m_knopf, 0, Qt::AlignLeft);
}

bool KategorieFormular::netzAuswahl() const
{
    // False for a new category, so its form has no network field and its save sends no release.
    return m_eintrag && m_verwaltung.netzDarf && !m_verwaltung.netzWahlen.isEmpty();
}

void KategorieFormular::zeigeVerwaltung(const KategorienVerwaltung &verwaltung)
{
    // Replaced first, because `netzAuswahl` reads it again at the next save.
    m_verwaltung = verwaltung;
    // Options first, then the value. It comes from `m_eltern` and not from the new tree, so a
    // parent picked but not yet saved carries over.
    m_elternFeld->setzeOptionen(elternOptionen(verwaltung.kategorien, m_eintrag ? std::optional(m_eintrag->kategorie.id) : std::nullopt));
    m_elternFeld->setzeWert(m_eltern);
    // Null when the choice was not offered as the form was made.
    if (m_netzFeld) {
        m_netzFeld->setzeOptionen(netzOptionen(verwaltung.netzWahlen));
        m_netzFeld->setzeWert(netzAnzeige(m_netz, verwaltung.netzWahlen));
    }
}

void KategorieFormular::speichern()
{
    if (m_beschaeftigt)
        return;
    // Set before the task starts, so that a second press already finds the form busy.
    setzeBeschaeftigt(true);
    m_scope.starte([this] { return speichere(); });
}

QCoro::Task<> KategorieFormular::speichere()
{
    // The choice holds ids as text; the repository takes the parent as an optional number.
    const std::optional<qint64> eltern = parse::asInt(JsonWert(m_eltern));
    const std::optional<qint64> id = m_eintrag ? std::optional(m_eintrag->kategorie.id) : std::nullopt;
    // None when the choice is not offered, so that no release goes out which the user could not
    // set.
    const std::optional<QString> netz = netzAuswahl() ? std::optional(m_netz) : std::nullopt;
    const auto repository = m_container.read(technikRepositoryProvider);
    // All inputs are read here, before the first wait; typing during the save does not change what
    // is sent. The sort order goes out as text, without a check for a number.
    QCoro::Task<QString> aufgabe = repository->kategorieSpeichern(eltern, id, m_name->text().trimmed(), netz,
                                                                  m_sortierung->text().trimmed(), m_kuerzel->text().trimmed(),
                                                                  m_webName->text().trimmed());
    // Lets the callback below hold the container itself and not the form.
    ProviderContainer &container = m_container;
    const std::optional<QString> meldung =
        co_await aktion::mitFehleranzeige(this, std::move(aufgabe), [&container] { technikNeuLaden(container); });
    // Released before the result is looked at, so that the button works again after a failure too.
    setzeBeschaeftigt(false);
    // After a failure the input stays as typed, ready for another try.
    if (!kategorieGeschrieben(this, m_container, meldung))
        co_return;
    if (neu())
        leere();
    // Last on purpose: in a tree row this callback closes the panel that holds this form, so
    // nothing of the form should be used after it.
    if (m_nachSpeichern)
        m_nachSpeichern();
}

void KategorieFormular::setzeBeschaeftigt(bool beschaeftigt)
{
    m_beschaeftigt = beschaeftigt;
    // While a save runs the button has an empty action; afterwards it gets `speichern` back.
    m_knopf->setzeAktion(beschaeftigt ? std::function<void()>() : [this] { speichern(); });
}

void KategorieFormular::leere()
{
    m_name->setzeText(QString());
    m_sortierung->setzeText(QStringLiteral("0"));
    m_kuerzel->setzeText(QString());
    m_webName->setzeText(QString());
    // Both have to be reset: `m_eltern` is what the next save sends, the field only shows it.
    // `m_netz` can stay, as a new category does not send it.
    m_eltern.clear();
    m_elternFeld->setzeWert(m_eltern);
}

} // namespace quorvel::material
