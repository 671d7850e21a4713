#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/verwaltung/models/vorlage.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quorvel {

class Knopf;
class ZeilenStapel;

// The area "E-Mail-Vorlagen", only for users who may send documents: the firm's mail templates
// with their document type, subject and the start of their text; a new one, editing one and a
// copy to adapt.
class VorlagenInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit VorlagenInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
};

// The list page inside the right check.
class VorlagenListenSeite : public QWidget
{
    Q_OBJECT
public:
    explicit VorlagenListenSeite(ProviderContainer &container);

    bool kopiert() const { return m_kopiert; }

    // What the column "Anfang des Textes" shows: the text on one line, cut after 70 places,
    // always followed by "…".
    static QString textAnfang(const QString &text);

private:
    QWidget *zeige(const VorlagenListe &liste, QWidget *bisher);
    QWidget *baueZeile(const Vorlage &v);
    QList<QWidget *> zellen(const Vorlage &v);
    void setzeKopiert(bool kopiert);
    QCoro::Task<> _kopie(Vorlage vorlage);

    ProviderContainer &m_container;
    VorlagenListe m_liste;
    bool m_kopiert = false;
    QWidget *m_inhalt = nullptr;
    ZeilenStapel *m_zeilen = nullptr;
    QWidget *m_tabelle = nullptr;
    QWidget *m_leer = nullptr;
    QList<QPointer<Knopf>> m_kopieKnoepfe;
    TaskScope m_scope{QStringLiteral("Vorlage nicht kopiert")};
};

} // namespace quorvel
