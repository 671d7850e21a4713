#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;

namespace quorvel {

class ApiException;
class Haken;
class Knopf;
class Zelle;

namespace gewerke_screen {

// The kind of a table on the page; every text and call exists in a trade and a skill form.
enum class Art { gewerk, skill };

// One entry of either list, as a table shows it.
struct Eintrag
{
    qint64 id = 0;
    QString name;
    qint64 sortOrder = 0;
    bool isActive = false;
    std::optional<qint64> anzahl; // freelancers who have it; absent when the server does not say

    template<class T>
    static Eintrag aus(const T &g)
    {
        return {g.id, g.name, g.sortOrder, g.isActive, g.anzahl};
    }

    // Whatever of these changes, the row starts afresh from the server's values.
    QString schluessel() const;
};

// After every write (and a refused delete): both lists and the freelancer list are read again,
// whichever table wrote, so that the choices elsewhere follow.
void _neuLaden(ProviderContainer &container);

// The message of a failed write. With "in_use" the count is the error body's "anzahl" when the
// body is an object, else `anzahl`.
QString _meldung(Art art, const ApiException &fehler, std::optional<qint64> anzahl = {}, const QString &name = {});

// One entry: its name and order number as fields, the active tick, the number of freelancers,
// "Speichern" and, only when no freelancer has it ("anzahl" exactly 0), "×". Edits stay local
// until "Speichern"; both buttons rest while its write runs. Keys inside the row: "name",
// "ordnung", "aktiv", "speichern", "loeschen"; the row itself "<art>-zeile-<id>".
class Zeile final : public QWidget
{
    Q_OBJECT
public:
    Zeile(Art art, const Eintrag &eintrag, ProviderContainer &container, QWidget *parent = nullptr);

    const Eintrag &eintrag() const { return m_eintrag; }
    // A newer reading of the same values: what was typed stays, the count follows the server.
    void zeige(const Eintrag &eintrag);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void setzeBeschaeftigt(bool beschaeftigt);
    QCoro::Task<> _speichern();
    QCoro::Task<> _loeschen();

    Art m_art;
    Eintrag m_eintrag;
    ProviderContainer &m_container;
    QLineEdit *m_name;
    QLineEdit *m_ordnung;
    Haken *m_aktiv;
    Zelle *m_anzahl;
    Knopf *m_speichern;
    Knopf *m_loeschen;
    bool m_beschaeftigt = false;
    TaskScope m_scope{QStringLiteral("Eintrag nicht geändert")};
};

// The bordered box of one list ("tabelle-gewerk", "tabelle-skill"): an optional hint, the header,
// one row per entry (kept while its values are unchanged, so typed text survives a reload) and
// the creation row with "<art>-neu" and "<art>-anlegen".
class Tabelle final : public Karte
{
    Q_OBJECT
public:
    Tabelle(Art art, const QString &hinweis, ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const QList<Eintrag> &eintraege);
    QList<Zeile *> zeilen() const { return m_zeilen->kinder(); }

private:
    void setzeBeschaeftigt(bool beschaeftigt);
    QCoro::Task<> _anlegen();

    Art m_art;
    ProviderContainer &m_container;
    std::unique_ptr<GeschluesselteKinder<Eintrag, Zeile>> m_zeilen;
    QLineEdit *m_neu;
    Knopf *m_anlegen;
    bool m_beschaeftigt = false;
    TaskScope m_scope{QStringLiteral("Eintrag nicht angelegt")};
};

} // namespace gewerke_screen
} // namespace quorvel
