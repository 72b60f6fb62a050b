#include "headless/pages.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <pugixml.hpp>
#include <sstream>

namespace racecore::headless {

// --- HeadlessWidget ---

HeadlessWidget::HeadlessWidget(HeadlessPage& page, HeadlessWidget* parent, std::string name, std::string kind)
    : m_page(page), m_parent(parent), m_name(std::move(name)), m_kind(std::move(kind)) {}

Page& HeadlessWidget::OwnerPage() { return m_page; }

HeadlessWidget* HeadlessWidget::Find(std::string_view name) {
  for (auto& child : m_children) {
    if (child->m_name == name) return child.get();
    if (HeadlessWidget* found = child->Find(name)) return found;
  }
  return nullptr;
}

Widget* HeadlessWidget::FindChild(std::string_view name) {
  if (HeadlessWidget* found = Find(name)) return found;
  return m_page.Manager().MissingControl(*this, name);
}

HeadlessWidget& HeadlessWidget::AddChild(std::string name, std::string kind) {
  m_children.push_back(std::make_unique<HeadlessWidget>(m_page, this, std::move(name), std::move(kind)));
  return *m_children.back();
}

void HeadlessWidget::SetBehaviour(std::unique_ptr<WidgetBehaviour> behaviour) {
  m_behaviour = std::move(behaviour);
  if (m_behaviour) m_behaviour->Bind(*this);
}

void HeadlessWidget::SetShown(bool shown) {
  if (m_shown == shown) return;
  m_shown = shown;
  if (!m_behaviour) return;
  if (shown) {
    m_behaviour->EventShow();
  } else {
    m_behaviour->EventHide();
  }
}

void HeadlessWidget::EnableInput(bool on, bool recursive) {
  if (!recursive) {
    m_inputEnabled = on;
    return;
  }
  Walk([&](HeadlessWidget& w) { w.m_inputEnabled = on; });
}

void HeadlessWidget::SetTint(double r, double g, double b, double a, bool recursive) {
  if (!recursive) {
    m_tint = {r, g, b, a};
    return;
  }
  Walk([&](HeadlessWidget& w) { w.m_tint = {r, g, b, a}; });
}

bool HeadlessWidget::IsVisible() const {
  for (const HeadlessWidget* w = this; w != nullptr; w = w->m_parent) {
    if (!w->m_shown) return false;
  }
  return true;
}

double HeadlessWidget::ClipLength(std::string_view clip) const {
  for (const ClipSpec& declared : m_clips) {
    if (declared.name == clip) return declared.length;
  }
  return 1.0;
}

void HeadlessWidget::PlayClip(std::string_view clip, bool loop, bool restart) {
  const auto running =
      std::find_if(m_running.begin(), m_running.end(), [&](const RunningClip& r) { return r.name == clip; });
  m_page.Manager().GetJournal().Add("play clip", m_page.Name() + "." + m_name + " " + std::string(clip));
  if (running != m_running.end()) {
    if (!restart) return;
    running->elapsed = 0;
    running->loop = loop;
    return;
  }
  m_running.push_back({std::string(clip), 0, ClipLength(clip), loop});
}

std::vector<std::string> HeadlessWidget::RunningClips() const {
  std::vector<std::string> names;
  for (const RunningClip& clip : m_running) names.push_back(clip.name);
  return names;
}

void HeadlessWidget::PostMessage(std::string_view message, double p0, double p1) {
  m_page.Manager().Route(*this, message, p0, p1);
}

std::optional<std::string> HeadlessWidget::GetProperty(std::string_view key) const {
  const auto it = m_properties.find(key);
  if (it == m_properties.end()) return std::nullopt;
  return it->second;
}

// --- HeadlessPage ---

HeadlessPage::HeadlessPage(HeadlessPageManager& manager, std::string name)
    : m_manager(manager), m_root(*this, nullptr, std::move(name), "page") {}

Widget* HeadlessPage::FindChild(std::string_view name) { return m_root.FindChild(name); }

void HeadlessPage::SetBehaviour(std::unique_ptr<WidgetBehaviour> behaviour) {
  m_behaviour = std::move(behaviour);
  if (m_behaviour) m_behaviour->Bind(*this);
}

// --- HeadlessPageManager ---

HeadlessPageManager::HeadlessPageManager(Journal& journal, std::string channel, std::string language)
    : m_journal(journal), m_channel(std::move(channel)), m_language(std::move(language)) {}

Page* HeadlessPageManager::FindPage(std::string_view name) { return GetPage(name); }

HeadlessPage* HeadlessPageManager::GetPage(std::string_view name) {
  const auto it = m_pages.find(name);
  return it == m_pages.end() ? nullptr : it->second.get();
}

HeadlessPage& HeadlessPageManager::AddPage(std::string name) {
  auto page = std::make_unique<HeadlessPage>(*this, name);
  HeadlessPage& ref = *page;
  m_pages.insert_or_assign(std::move(name), std::move(page));
  return ref;
}

Widget* HeadlessPageManager::MissingControl(HeadlessWidget& under, std::string_view name) {
  const std::string page = under.OwnerPage().Name();
  if (m_strict) {
    std::string error = "page " + page + " has no control " + std::string(name);
    Diagnose(error);
    m_errors.push_back(std::move(error));
    return nullptr;
  }
  Diagnose("page " + page + ": control " + std::string(name) + " is in no layout, created");
  return &under.AddChild(std::string(name), "static");
}

void HeadlessPageManager::DefineTextKey(std::string_view key, std::string_view text) {
  m_textKeys.insert_or_assign(std::string(key), std::string(text));
  m_journal.Add("define text key", std::string(key), std::string(text));
}

bool HeadlessPageManager::HasResourceKey(std::string_view key) const {
  return m_textKeys.find(key) != m_textKeys.end();
}

void HeadlessPageManager::Activate(HeadlessPage& page) {
  if (page.m_behaviour) page.m_behaviour->EventActive();
  // Pre-order, reading children only after their parent's activation, so a
  // control attached during activation is activated in the same pass.
  std::vector<HeadlessWidget*> pending;
  for (auto it = page.m_root.Children().rbegin(); it != page.m_root.Children().rend(); ++it)
    pending.push_back(it->get());
  while (!pending.empty()) {
    HeadlessWidget* widget = pending.back();
    pending.pop_back();
    if (WidgetBehaviour* behaviour = widget->GetBehaviour()) behaviour->EventActive();
    const auto& children = widget->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(it->get());
  }
}

void HeadlessPageManager::Deactivate(HeadlessPage& page) {
  if (page.m_behaviour) page.m_behaviour->EventDeactive();
  page.m_root.Walk([&](HeadlessWidget& widget) {
    if (&widget == &page.m_root) return;
    if (WidgetBehaviour* behaviour = widget.GetBehaviour()) behaviour->EventDeactive();
  });
}

void HeadlessPageManager::Open(HeadlessPage& page, bool asWindow) {
  // Opening closes no other page: pages stack in the order they were opened,
  // and the system closes what it leaves itself. Re-opening an open page
  // raises it to the top and runs its activation again.
  std::erase(m_stack, &page);
  m_stack.push_back(&page);
  page.m_open = true;
  m_journal.Add(asWindow ? "open window" : "open dialog", page.Name());
  Activate(page);
}

void HeadlessPageManager::OpenAsWindow(racecore::Page& page) {
  if (HeadlessPage* own = GetPage(page.Name())) Open(*own, true);
}

void HeadlessPageManager::OpenAsDialog(racecore::Page& page) {
  if (HeadlessPage* own = GetPage(page.Name())) Open(*own, false);
}

void HeadlessPageManager::ClosePage(racecore::Page& page) {
  HeadlessPage* own = GetPage(page.Name());
  if (own == nullptr || !own->m_open) return;
  std::erase(m_stack, own);
  own->m_open = false;
  m_journal.Add("close", own->Name());
  Deactivate(*own);
}

void HeadlessPageManager::Route(HeadlessWidget& sender, std::string_view message, double p0, double p1) {
  HeadlessPage& page = static_cast<HeadlessPage&>(sender.OwnerPage());
  m_journal.Add("message", page.Name() + "." + sender.Name() + " " + std::string(message));
  const Message msg{message, &sender, p0, p1};
  // Up the sender's ancestors, then the page behaviour: each that takes the
  // sender's input gets it until one answers 1.
  for (HeadlessWidget* w = sender.Parent(); w != nullptr; w = w->Parent()) {
    WidgetBehaviour* behaviour = w == &page.Root() ? page.GetBehaviour() : w->GetBehaviour();
    if (behaviour != nullptr && behaviour->Listens(sender.Name()) && behaviour->Dispatch(sender.Name(), msg) == 1) {
      return;
    }
  }
  // Nothing on its own page took it: the other open pages that take that
  // control's input, topmost first (a frame page passes its buttons on to the
  // sub-page shown inside it this way).
  const std::vector<HeadlessPage*> open = m_stack;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    HeadlessPage* other = *it;
    if (other == &page || !other->m_open || other->GetBehaviour() == nullptr) continue;
    if (other->GetBehaviour()->Listens(sender.Name()) && other->GetBehaviour()->Dispatch(sender.Name(), msg) == 1) {
      return;
    }
  }
}

void HeadlessPageManager::PostRootMessage(std::string_view message, double p0, double p1) {
  m_journal.Add("root message", std::string(message));
  const Message msg{message, nullptr, p0, p1};
  const std::vector<HeadlessPage*> open = m_stack;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    WidgetBehaviour* behaviour = (*it)->GetBehaviour();
    if ((*it)->m_open && behaviour != nullptr && behaviour->Listens("Desktop") &&
        behaviour->Dispatch("Desktop", msg) == 1) {
      return;
    }
  }
}

void HeadlessPageManager::Update(double duration) {
  // Snapshots: handlers open and close pages and attach controls meanwhile.
  m_frameStack.assign(m_stack.begin(), m_stack.end());
  for (HeadlessPage* page : m_frameStack) {
    if (!page->m_open) continue;
    if (page->m_behaviour && page->m_frameUpdates) page->m_behaviour->Update(duration);
    m_frameControls.clear();
    page->m_root.Walk([&](HeadlessWidget& w) {
      if (&w != &page->m_root && w.GetBehaviour() != nullptr && w.IsVisible()) m_frameControls.push_back(&w);
    });
    for (HeadlessWidget* control : m_frameControls) control->GetBehaviour()->Update(duration);
  }
  AdvanceClips(duration);
}

void HeadlessPageManager::AdvanceClips(double duration) {
  // Collect the ends first: callbacks open and close pages while we go.
  std::vector<std::pair<HeadlessWidget*, std::string>>& ended = m_endedClips;
  ended.clear();
  for (HeadlessPage* page : m_stack) {
    page->m_root.Walk([&](HeadlessWidget& w) {
      if (!w.IsVisible()) return;
      for (auto it = w.m_running.begin(); it != w.m_running.end();) {
        it->elapsed += duration;
        if (!it->loop && it->elapsed >= it->length - 1e-9) {
          ended.emplace_back(&w, it->name);
          it = w.m_running.erase(it);
        } else {
          ++it;
        }
      }
    });
  }
  for (std::size_t i = 0; i < ended.size(); ++i) {
    HeadlessWidget* widget = ended[i].first;
    const std::string clip = ended[i].second;
    m_journal.Add("clip end", widget->OwnerPage().Name() + "." + widget->Name() + " " + clip);
    if (widget->m_clipEnd) {
      // A copy: the callback may replace itself.
      const Widget::ClipEndCallback callback = widget->m_clipEnd;
      callback(clip);
    }
  }
}

void HeadlessPageManager::BindAndInit(const BehaviourRegistry& registry) {
  for (auto& entry : m_pages) {
    const std::string& pageName = entry.first;
    HeadlessPage& page = *entry.second;
    const std::string behaviourName = page.m_root.GetProperty("behaviour").value_or(pageName);
    if (registry.Has(behaviourName)) page.SetBehaviour(registry.Make(behaviourName));
    page.m_root.Walk([&](HeadlessWidget& w) {
      if (&w == &page.m_root) return;
      const std::optional<std::string> wanted = w.GetProperty("behaviour");
      if (!wanted) return;
      if (!registry.Has(*wanted)) {
        Diagnose("page " + pageName + ": control " + w.Name() + " names unknown behaviour " + *wanted);
        return;
      }
      w.SetBehaviour(registry.Make(*wanted));
    });
  }
  // Controls before the page that links them, children before parents,
  // siblings in their order.
  for (auto& entry : m_pages) {
    HeadlessPage& page = *entry.second;
    const auto& children = page.m_root.Children();
    for (std::size_t i = 0; i < children.size(); ++i) InitSubtree(*children[i]);
    if (page.m_behaviour) {
      page.m_behaviour->Init();
      page.m_behaviour->EventInit();
    }
  }
}

void HeadlessPageManager::InitSubtree(HeadlessWidget& widget) {
  const auto& children = widget.Children();
  for (std::size_t i = 0; i < children.size(); ++i) InitSubtree(*children[i]);
  if (WidgetBehaviour* behaviour = widget.GetBehaviour()) {
    behaviour->Init();
    behaviour->EventInit();
  }
}

namespace {

void ReadWidget(const pugi::xml_node& node, HeadlessWidget& widget, const std::function<void(std::string)>& diagnose) {
  if (const pugi::xml_attribute behaviour = node.attribute("behaviour")) {
    widget.SetProperty("behaviour", behaviour.value());
  }
  if (const pugi::xml_attribute shown = node.attribute("shown")) widget.SetShown(shown.as_bool(true));
  for (const pugi::xml_node& child : node.children()) {
    const std::string_view tag = child.name();
    if (tag == "prop") {
      widget.SetProperty(child.attribute("key").value(), child.attribute("value").value());
    } else if (tag == "clip") {
      double length = child.attribute("length").as_double(1.0);
      if (!std::isfinite(length) || length < 0) {
        diagnose("clip " + std::string(child.attribute("name").value()) + " has no usable length, 1 s taken");
        length = 1.0;
      }
      widget.DeclareClip({child.attribute("name").value(), length});
    } else if (tag == "widget") {
      HeadlessWidget& sub =
          widget.AddChild(child.attribute("name").value(), child.attribute("kind").as_string("static"));
      ReadWidget(child, sub, diagnose);
    }
  }
}

}  // namespace

bool HeadlessPageManager::LoadLayoutText(std::string_view xml, std::string_view origin) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  const pugi::xml_node root = doc.child("page");
  if (!parsed || !root || std::string_view(root.attribute("name").value()).empty()) {
    Diagnose("layout " + std::string(origin) + ": not a page layout (" + parsed.description() + ")");
    return false;
  }
  const std::string name = root.attribute("name").value();
  // A page is one object for the whole session: a second layout of the same
  // name must not replace the one already built (and perhaps bound or open).
  if (GetPage(name) != nullptr) {
    Diagnose("layout " + std::string(origin) + ": page " + name + " is already built, layout ignored");
    return false;
  }
  HeadlessPage& page = AddPage(name);
  ReadWidget(root, page.Root(), [&](std::string line) { Diagnose("layout " + std::string(origin) + ": " + line); });
  return true;
}

bool HeadlessPageManager::LoadLayouts(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  }
  if (error) {
    Diagnose("layouts: cannot read " + folder.string() + ": " + error.message());
    return false;
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    LoadLayoutText(text.str(), file.filename().string());
  }
  return true;
}

}  // namespace racecore::headless
