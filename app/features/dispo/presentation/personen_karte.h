#pragma once

#include "core/async/taskscope.h"
#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/dispo/models/person_zeile.h"

#include <QList>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace quorvel {

class Karte;
class Knopf;
class PersonZeilenWidget;

// The card "Personen am Projekt" (key "PersonenKarte"): the project's own contacts, edited in a
// table and saved at once ("personen-speichern") by users with "projects.edit", read-only for
// the others. A newer list from the server replaces the rows only while the user has not
// changed them; the table always ends in an empty row.
class PersonenKarte : public QWidget
{
    Q_OBJECT
public:
    PersonenKarte(qint64 projektId, QList<JsonObjekt> kontakte, QWidget *parent = nullptr,
                  ProviderContainer &container = ProviderContainer::aktuell());

    // The contact maps of a newer project detail.
    void setzeKontakte(const QList<JsonObjekt> &kontakte);

    const QList<PersonZeile> &zeilen() const { return m_zeilen; }
    bool speichert() const { return m_speichert; }
    bool mitMobil() const;

    // The fingerprint of a contact list: each map's PersonZeile::schluessel, joined by U+0002.
    static QString _abdruck(const QList<JsonObjekt> &kontakte);

private:
    // The fingerprint of the rows other than the untouched empty one.
    QString _jetzt() const;
    void _leereZeileAnhaengen();
    void _uebernehmen(const QList<JsonObjekt> &kontakte);
    void _zeilenAus(const QList<JsonObjekt> &kontakte);
    void _speichern();
    QCoro::Task<> speichere(JsonListe nutzlast);
    void baueAnsicht();
    void baueTabelle();
    void baueLeseansicht();
    void zeileGeaendert(int index, const PersonZeile &zeile, bool nameGeaendert);

    ProviderContainer &m_container;
    qint64 m_projektId;
    QList<JsonObjekt> m_kontakte;
    QList<PersonZeile> m_zeilen;
    QString m_angenommen;
    bool m_darfBearbeiten = false;
    bool m_speichert = false;
    Karte *m_karte;
    QVBoxLayout *m_ansicht;
    QWidget *m_tabelle = nullptr;
    QVBoxLayout *m_tabellenZeilen = nullptr;
    QList<PersonZeilenWidget *> m_zeilenWidgets;
    Knopf *m_speichern = nullptr;
    TaskScope m_scope{QStringLiteral("Personen nicht gespeichert")};
};

} // namespace quorvel
