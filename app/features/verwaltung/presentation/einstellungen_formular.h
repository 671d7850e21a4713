#pragma once

#include "core/providers/provider.h"
#include "features/verwaltung/models/einstellungen.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QStackedLayout;

namespace quorvel {

class ReiterLeiste;

// The settings form for one loaded `Einstellungen`: the title "Einstellungen", the tab bar
// ("reiter-0", "reiter-1", …) and the shown tab below, filling the rest. The firm's own tabs
// come first and are built when first shown, then kept with what was chosen in them; "Import"
// is always the last tab and shows the import page without a save button of this page; another
// tab removes it, and with it its state.
//
// On "E-Mail" stand the choices "Versandweg" ("einstellungen-versandweg") and
// "Verschlüsselung" ("einstellungen-verschluesselung"), started from the stored values.
class EinstellungenFormular : public QWidget
{
    Q_OBJECT
public:
    // Stands for "Import" in the chosen tab, so that it stays chosen when tabs before it come
    // or go.
    static constexpr int importReiter = 1048576;

    EinstellungenFormular(Einstellungen einstellungen, QWidget *parent = nullptr,
                          ProviderContainer &container = ProviderContainer::aktuell());

    // The settings this form was made for.
    const Einstellungen &einstellungen() const { return m_einstellungen; }
    // The index of the tab shown.
    int gezeigt() const;
    QString versandweg() const { return _versandweg; }
    QString verschluesselung() const { return _verschluesselung; }

private:
    QStringList titel() const;
    void waehle(int index);
    void zeigeReiter();
    QWidget *eigenerReiter(int index);
    QWidget *emailKarte();

    ProviderContainer &m_container;
    const Einstellungen m_einstellungen;
    QString _versandweg;
    QString _verschluesselung;
    int _reiter = 0;
    ReiterLeiste *m_leiste;
    QStackedLayout *m_flaeche;
    QList<QPointer<QWidget>> m_eigene;
    QPointer<QWidget> m_import;
};

} // namespace quorvel
