#include "InterfaceCheck.h"

#include <gmodule.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

// Widget names looked up by code, window by window. A part of the front end
// that looks a new name up adds it here, so a description without it is
// refused at start-up rather than failing an assertion later.
const std::vector<const char *> kRequiredWidgets = {
    // start-up and game folder
    "MainWindow", "cvpath_dlg", "cvpath_entry", "toolnotebook", "mapvscroll", "maphscroll", "objpalettevscroll",
    "2x2brushtoggle", "dirttoggle",
    // message box and question
    "ok_msgbox", "ok_msgbox_label", "ok_msgbox_button", "yesno_dlg", "yesno_label",
    // the main window's bars, drawing areas and tool notebook
    "toolbar", "modebar", "statusbar", "underground_button", "grid_button", "passability_button", "mapeditwnd",
    "minimapwnd", "hruler", "vruler", "objpalettewnd",
    "1x1brushtoggle", "4x4brushtoggle", "fillbrushtoggle", "sandtoggle", "grasstoggle", "snowtoggle",
    "swamptoggle", "roughtoggle", "subterraneantoggle", "lavatoggle", "watertoggle", "rocktoggle",
    "clearrivtoggle", "icyrivtoggle", "muddyrivtoggle", "lavarivtoggle", "dirtroadtoggle", "gravelroadtoggle",
    "cobblestoneroadtoggle", "1x1erasertoggle", "2x2erasertoggle", "4x4erasertoggle", "fillerasertoggle",
    // toolkits and the object palette
    "terraintoolkit", "rivertoolkit", "roadtoolkit", "erasertoolkit", "objnamelabel",
    // hero property sheets: window, general page, creatures page
    "hero_props_dlg", "hero_props_notebook", "hero_props_ok", "hero_name", "hero_name_customize", "hero_portrait",
    "hero_portrait_scroll", "hero_portrait_customize", "hero_exp_combo", "hero_exp_combo_entry", "hero_patrol_combo",
    "hero_player_combo", "hero_identity_combo", "hero_owner_label", "hero_class_label", "creatures_customize",
    "hp_creature_formation_grouped", "hp_creature_formation_spread",
    // the artifact dialog of the hero sheets
    "edit_artifact_dlg", "edit_artifact_where_combo", "edit_artifact_artifact_combo", "edit_artifact_ok",
    // the hero sheets' artifacts and secondary skills pages
    "hero_artifacts_customize", "hero_artifacts_list", "hero_artifacts_has_spellbook", "hero_artifacts_add",
    "hero_artifacts_edit", "hero_artifacts_remove", "hero_artifacts_remall", "hero_secskills_customize",
    "hero_secskills_type_0", "hero_secskills_type_1", "hero_secskills_type_2", "hero_secskills_type_3",
    "hero_secskills_type_4", "hero_secskills_type_5", "hero_secskills_type_6", "hero_secskills_type_7",
    "hero_secskills_mastery_0", "hero_secskills_mastery_1", "hero_secskills_mastery_2", "hero_secskills_mastery_3",
    "hero_secskills_mastery_4", "hero_secskills_mastery_5", "hero_secskills_mastery_6", "hero_secskills_mastery_7",
    // the file commands' and the main window's own dialogs
    "open_map_dlg", "save_map_dlg", "import_text_dlg", "export_text_dlg", "new_map_dlg", "new_map_36x36",
    "new_map_72x72", "new_map_108x108", "new_map_144x144", "new_map_two_level", "options_dlg", "repaint_map",
    "tile_freq_scale", "about_dlg",
};

// The handlers connected in code: the "value-changed" handlers of the three
// scroll bars, and the "insert-text" handlers of the multi-line texts (GTK 2
// emits that signal on a text's buffer, which the description cannot name).
const std::vector<const char *> kCodeConnectedHandlers = {
    "on_mapvscroll_value_changed",      "on_maphscroll_value_changed",
    "on_objpalvscroll_value_changed",   "on_mapspecs_gen_desc_insert_text",
    "on_sign_props_message_insert_text", "on_artifact_props_general_message_insert_text",
};

GModule *self()
{
    static GModule *module = g_module_open(nullptr, G_MODULE_BIND_LAZY);
    return module;
}

struct TConnectState {
    std::vector<std::string> missing;
};

void connectOne(const gchar *handlerName, GObject *object, const gchar *signalName, const gchar *signalData,
                GObject *connectObject, gboolean after, gpointer userData)
{
    TConnectState *state = static_cast<TConnectState *>(userData);
    GCallback handler = findHandler(handlerName);
    if (!handler) {
        state->missing.push_back(handlerName);
        return;
    }
    const GConnectFlags flags = after ? G_CONNECT_AFTER : static_cast<GConnectFlags>(0);
    if (connectObject)
        g_signal_connect_object(object, signalName, handler, connectObject,
                                static_cast<GConnectFlags>(flags | G_CONNECT_SWAPPED));
    else
        g_signal_connect_data(object, signalName, handler, const_cast<gchar *>(signalData), nullptr, flags);
}

} // namespace

namespace {

// The attributes libglade needs of each element it reads.
const struct {
    const char *element;
    const char *attributes[3];
} kRequiredAttributes[] = {
    {"widget", {"class", "id", nullptr}},
    {"signal", {"name", "handler", nullptr}},
    {"property", {"name", nullptr, nullptr}},
    {"accelerator", {"key", "modifiers", "signal"}},
};

std::string checkElements(xmlNode *node)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        const char *name = reinterpret_cast<const char *>(node->name);
        for (const auto &rule : kRequiredAttributes) {
            if (std::string(name) != rule.element)
                continue;
            for (const char *attribute : rule.attributes)
                if (attribute && !xmlHasProp(node, reinterpret_cast<const xmlChar *>(attribute)))
                    return "line " + std::to_string(xmlGetLineNo(node)) + ": <" + name + "> has no " + attribute + ".";
        }
        const std::string inner = checkElements(node->children);
        if (!inner.empty())
            return inner;
    }
    return "";
}

} // namespace

std::string checkInterfaceFileForm(const char *file)
{
    xmlDoc *doc = xmlReadFile(file, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        const xmlError *e = xmlGetLastError();
        std::string why = e && e->message ? e->message : "";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
            why.pop_back();
        return "it is not well-formed XML" + (e ? " (line " + std::to_string(e->line) + ": " + why + ")" : std::string());
    }
    xmlNode *root = xmlDocGetRootElement(doc);
    std::string problem;
    if (!root || std::string(reinterpret_cast<const char *>(root->name)) != "glade-interface")
        problem = "its root element is not <glade-interface>.";
    else
        problem = checkElements(root->children);
    xmlFreeDoc(doc);
    return problem;
}

GCallback findHandler(const char *name)
{
    gpointer symbol = nullptr;
    if (!self() || !g_module_symbol(self(), name, &symbol))
        return nullptr;
    return reinterpret_cast<GCallback>(symbol);
}

std::vector<std::string> connectHandlers(GladeXML *xml)
{
    TConnectState state;
    glade_xml_signal_autoconnect_full(xml, connectOne, &state);
    return state.missing;
}

const std::vector<const char *> &requiredWidgetNames()
{
    return kRequiredWidgets;
}

const std::vector<const char *> &codeConnectedHandlerNames()
{
    return kCodeConnectedHandlers;
}

std::vector<std::string> missingWidgets(GladeXML *xml, const std::vector<const char *> &names)
{
    std::vector<std::string> missing;
    for (const char *name : names)
        if (!glade_xml_get_widget(xml, name))
            missing.push_back(name);
    return missing;
}

std::string describeMissing(const std::vector<std::string> &handlers, const std::vector<std::string> &widgets)
{
    std::string text;
    if (!handlers.empty()) {
        text += "The program lacks the handlers";
        for (const std::string &h : handlers)
            text += " " + h;
        text += " named in the interface description.";
    }
    if (!widgets.empty()) {
        if (!text.empty())
            text += "\n";
        text += "The interface description lacks the widgets";
        for (const std::string &w : widgets)
            text += " " + w;
        text += ".";
    }
    return text;
}
