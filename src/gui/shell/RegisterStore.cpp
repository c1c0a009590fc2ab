#include "gui/shell/RegisterStore.h"

#include "cadastro/RegisterFile.h"
#include "cadastro/RegisterLimits.h"
#include "gui/platform/MessageBox.h"
#include "gui/shell/Application.h"

RegisterStore::RegisterStore(ClientDataSet* table, const RegisterLocation& location)
    : m_table(table)
    , m_location(location)
{
}

bool RegisterStore::load(QWidget* parent)
{
    if (m_loaded)
        return true;
    m_loaded = true;
    RegisterFile file(m_location.fileName);
    if (file.load(m_table) != RegisterFile::LoadResult::Damaged)
        return true;
    m_damaged = true;
    MessageBox::show(parent, MessageBox::Icon::None, Application::title(), RegisterFile::mensagemDanificado);
    return false;
}

bool RegisterStore::save(QWidget* parent)
{
    if (keepsFile())
        return true;
    // A folder that cannot be made fails the save below, with its message.
    m_location.makeFolder();
    RegisterFile file(m_location.fileName);
    switch (file.save(m_table)) {
    case RegisterFile::SaveResult::NotCreated:
        MessageBox::show(parent, MessageBox::Icon::Error, Application::title(), file.naoCriadoText());
        return false;
    case RegisterFile::SaveResult::TooLarge:
        MessageBox::show(
            parent, MessageBox::Icon::Error, Application::title(), RegisterLimits::mensagemGrandeDemais());
        return false;
    case RegisterFile::SaveResult::Saved:
    case RegisterFile::SaveResult::KeptDamaged:
        break;
    }
    return true;
}

bool RegisterStore::saveQuietly()
{
    if (keepsFile())
        return true;
    m_location.makeFolder();
    RegisterFile file(m_location.fileName);
    return file.save(m_table) == RegisterFile::SaveResult::Saved;
}
