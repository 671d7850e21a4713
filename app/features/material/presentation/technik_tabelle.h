#pragma once

#include "features/material/models/artikelvoll.h"

#include <QList>
#include <QWidget>

#include <utility>

class QVBoxLayout;

namespace quorvel {
class Feld;
class Knopf;
} // namespace quorvel

namespace quorvel::material {

// The technical data of the documents card: with the edit right a table of Merkmal and Wert
// that always ends with an empty row (typing a Merkmal into it adds the next), without it the
// lines as text. What is typed stays until the article's technical data change on the server.
class TechnikTabelle : public QWidget
{
    Q_OBJECT
public:
    TechnikTabelle(std::function<void()> onSpeichern, QWidget *parent = nullptr);

    // The lines of a (re)loaded article: the table is built anew only when they changed (or the
    // right did).
    void zeige(const QList<TechnischeZeile> &daten, bool bearbeiten);
    // The rows as typed, the empty ones included; new rows have id 0.
    QList<TechnischeZeile> zeilen() const;
    // Fills label and value pairs into the table: each into the last row when its Merkmal is
    // empty, else into a new one; the table then ends with one empty row again.
    void uebernehmen(const QList<std::pair<QString, QString>> &werte);

    int anzahl() const { return int(m_zeilen.size()); }
    Knopf *speichernKnopf() const { return m_speichern; }

private:
    struct Zeile
    {
        qint64 id;
        Feld *merkmal;
        Feld *wert;
        QWidget *widget;
    };

    void baue(const QList<TechnischeZeile> &daten);
    void haengeAn(qint64 id, const QString &merkmal, const QString &wert);

    QList<TechnischeZeile> m_daten;
    bool m_bearbeiten = false;
    bool m_gebaut = false;
    QList<Zeile> m_zeilen;
    QVBoxLayout *m_tabelle;
    QWidget *m_fuss;
    Knopf *m_speichern;
};

} // namespace quorvel::material
