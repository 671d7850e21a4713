#pragma once

#include "core/providers/provider.h"
#include "features/verwaltung/models/briefkopf.h"

#include <QList>
#include <QWidget>

namespace quorvel {

class ZeilenStapel;

// The area "Briefköpfe", only for users who may manage the settings: the firm's letterheads with
// their logo, letter paper, sender, tax and bank data; a new one, editing one and its sample.
class BriefkoepfeInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit BriefkoepfeInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
};

// The list page inside the right check: title row, explanation and the table of letterheads.
class BriefkopfListe : public QWidget
{
    Q_OBJECT
public:
    explicit BriefkopfListe(ProviderContainer &container);

    // Whether a letterhead of the list knows letter paper: only then the column "Briefpapier".
    static bool _mitBogen(const QList<Briefkopf> &liste);

private:
    QWidget *zeige(const QList<Briefkopf> &liste, QWidget *bisher);
    QWidget *baueZeile(const Briefkopf &b);
    QList<QWidget *> zellen(const Briefkopf &b);
    void oeffne(std::optional<qint64> id);

    ProviderContainer &m_container;
    QWidget *m_inhalt = nullptr;
    ZeilenStapel *m_zeilen = nullptr;
    bool m_mitBogen = false;
};

} // namespace quorvel
