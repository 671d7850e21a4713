#pragma once

#include "core/providers/provider.h"

#include <QWidget>

namespace quorvel {

// The page of one customer or supplier: the breadcrumb back to "Kunden", the company with its
// "stillgelegt" badge and the actions "Neues Projekt" and "Bearbeiten", then the cards
// "Ansprechpartner" (where contact persons are added and removed), "Projekte" (each row opens its
// project) and "Stammdaten". From 900 px the master data stand 400 px wide at the right, below
// that all three cards stand one below the other. A reload updates the page in place, so that
// what the user typed into the contact card stays.
class KundeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit KundeScreen(qint64 kundeId, QWidget *parent = nullptr,
                         ProviderContainer &container = ProviderContainer::aktuell());

    qint64 kundeId() const { return m_kundeId; }

private:
    ProviderContainer &m_container;
    const qint64 m_kundeId;
};

} // namespace quorvel
