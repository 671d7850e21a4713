#pragma once

#include "core/providers/provider.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace quorvel {

class ReiterLeiste;

// The area "Einstellungen": only for users who may manage the settings. The firm's own
// settings are not built yet, so the page loads none and its form shows their tabs with a
// note; the hosted import works in full.
class EinstellungenInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit EinstellungenInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
};

// The settings page: the title "Einstellungen", the tab bar ("reiter-0", "reiter-1", …) and
// the shown tab below, filling the rest. "Import" is always the last tab and shows the import
// page without a save button of this page; another tab removes it, and with it its state.
class EinstellungenFormular : public QWidget
{
    Q_OBJECT
public:
    // Stands for "Import" in the chosen tab, so that it stays chosen when tabs before it come
    // or go.
    static constexpr int importReiter = 1048576;

    explicit EinstellungenFormular(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    // The index of the tab shown.
    int gezeigt() const;

private:
    QStringList titel() const;
    void waehle(int index);
    void zeigeReiter();

    ProviderContainer &m_container;
    int m_reiter = 0;
    ReiterLeiste *m_leiste;
    QVBoxLayout *m_flaeche;
    QPointer<QWidget> m_inhalt;
};

} // namespace quorvel
