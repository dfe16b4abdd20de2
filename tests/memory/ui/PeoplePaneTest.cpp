#include "MemoryUiTestSupport.h"

#include "memory/ui/PeoplePane.h"
#include "memory/ui/PersonEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace lumeno {
namespace {

const QString peopleDetail = QStringLiteral(
    "A person card tells Lumeno who you're replying to: their name, emails or handles, and notes. It's used when "
    "their name or email shows up in the thread you reply to.");

class PeoplePaneTest : public MemoryUiTest {
protected:
    void open() {
        view = openView();
        view->setSection(MemoryView::Section::people);
        QApplication::processEvents();
    }

    PeoplePane& pane() { return *child<PeoplePane>(*view, "peoplePane"); }
    PersonEditor& editor() {
        PersonEditor* shown = pane().editor();
        EXPECT_TRUE(shown);
        return *shown;
    }
    QLineEdit& field(const char* name) { return *child<QLineEdit>(editor(), QLatin1String(name)); }
    QPushButton& saveButton() { return *child<QPushButton>(editor(), "save"); }

    QStringList listedNames() {
        QStringList names;
        QListWidget* list = pane().list();
        for (int i = 0; i < list->count(); ++i)
            names << list->itemWidget(list->item(i))->findChild<QLabel*>(QStringLiteral("personName"))->text();
        return names;
    }

    void search(const QString& text) { child<QLineEdit>(*view, "search")->setText(text); }

    std::unique_ptr<MemoryView> view;
};

TEST_F(PeoplePaneTest, EmptyPanelSaysWhetherThereIsAnyoneToPick) {
    open();
    EXPECT_EQ(pane().emptyPanel()->content(),
              (EmptyMemory::Content{QStringLiteral("person.crop.circle"), QStringLiteral("No people yet"), peopleDetail}));
    picture(*view, QStringLiteral("memoryui-people-empty"));

    memory->addPerson(QStringLiteral("Maya"), {}, QString());
    EXPECT_EQ(pane().emptyPanel()->content().title, QStringLiteral("Pick a person"));
    EXPECT_EQ(pane().emptyPanel()->content().detail, peopleDetail);
    // The title follows the list handed in: a search that finds nobody says there is nobody.
    search(QStringLiteral("zzz"));
    EXPECT_EQ(pane().emptyPanel()->content().title, QStringLiteral("No people yet"));
}

TEST_F(PeoplePaneTest, RowsShowTheFirstAliasAndOpenCommitmentsInNameOrder) {
    const Person maya = memory->addPerson(QStringLiteral("Maya"), {QStringLiteral("maya@northwind.se"), QStringLiteral("@maya")},
                                          QString());
    const Person bo = memory->addPerson(QStringLiteral("bo"), {}, QString());
    for (const char* text : {"One", "Two", "Three", "Four"})
        memory->addCommitment(QLatin1String(text), std::nullopt, maya.id);
    memory->setDone(memory->data().commitments.last().id, true);

    EXPECT_EQ(PeoplePane::details(maya, *memory), QStringLiteral("maya@northwind.se \u00b7 3 open"));
    EXPECT_EQ(PeoplePane::details(bo, *memory), QString());
    memory->addCommitment(QStringLiteral("Call back"), std::nullopt, bo.id);
    EXPECT_EQ(PeoplePane::details(bo, *memory), QStringLiteral("1 open"));

    open();
    EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("bo"), QStringLiteral("Maya")}));
    QListWidget* list = pane().list();
    EXPECT_EQ(list->itemWidget(list->item(1))->findChild<QLabel*>(QStringLiteral("personDetails"))->text(),
              QStringLiteral("maya@northwind.se \u00b7 3 open"));
}

TEST_F(PeoplePaneTest, AddPersonAddsAFreshCardEveryClickAndOpensIt) {
    open();
    search(QStringLiteral("maya"));
    auto* add = child<QToolButton>(pane(), "addPerson");
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    const MemoryData stored = onDisk();
    ASSERT_EQ(stored.people.size(), 2);
    for (const Person& person : stored.people) {
        EXPECT_EQ(person.name, QStringLiteral("New person"));
        EXPECT_TRUE(person.aliases.isEmpty());
        EXPECT_TRUE(person.notes.isEmpty());
    }
    // The second card is open in the editor, though the search keeps it out of the list.
    EXPECT_EQ(view->selectedPerson(), stored.people.last().id);
    EXPECT_EQ(editor().personID(), stored.people.last().id);
    EXPECT_EQ(field("name").text(), QStringLiteral("New person"));
    EXPECT_TRUE(listedNames().isEmpty());
}

TEST_F(PeoplePaneTest, SaveIsOfferedOnlyForRealChangesAndShowsWhatWasKept) {
    const Person maya = memory->addPerson(QStringLiteral("Maya"), {QStringLiteral("maya@northwind.se"), QStringLiteral("@maya")},
                                          QStringLiteral("Prefers mornings"));
    open();
    pane().setSelection(maya.id);
    EXPECT_FALSE(saveButton().isEnabled());
    EXPECT_EQ(field("aliases").text(), QStringLiteral("maya@northwind.se, @maya"));

    // Separators alone are no change.
    field("aliases").setText(QStringLiteral("maya@northwind.se, ,\n@maya,"));
    EXPECT_FALSE(saveButton().isEnabled());
    field("name").setText(QStringLiteral("   "));
    EXPECT_FALSE(saveButton().isEnabled());

    // A trailing blank is a change of the form, but the store keeps nothing new.
    field("name").setText(QStringLiteral("Maya "));
    ASSERT_TRUE(saveButton().isEnabled());
    QTest::mouseClick(&saveButton(), Qt::LeftButton);
    EXPECT_EQ(field("name").text(), QStringLiteral("Maya"));
    EXPECT_FALSE(saveButton().isEnabled());
    EXPECT_EQ(memory->person(maya.id)->updatedAt, maya.updatedAt);

    clock.advance(3600);
    field("name").setText(QStringLiteral("Maya Lindqvist"));
    field("aliases").setText(QStringLiteral("@maya, MAYA@northwind.se, maya@northwind.se"));
    child<QPlainTextEdit>(editor(), "notes")->setPlainText(QStringLiteral("Token ghp_16C7e42F292c6912E7710c838347Ae178B4a"));
    QTest::keyClick(&field("name"), Qt::Key_Return);
    const Person stored = onDisk().people.first();
    EXPECT_EQ(stored.name, QStringLiteral("Maya Lindqvist"));
    EXPECT_EQ(stored.aliases, (QStringList{QStringLiteral("@maya"), QStringLiteral("MAYA@northwind.se")}));
    EXPECT_EQ(stored.notes, QStringLiteral("Token [redacted]"));
    EXPECT_EQ(stored.updatedAt, clock.now());
    EXPECT_EQ(field("aliases").text(), QStringLiteral("@maya, MAYA@northwind.se"));
    EXPECT_EQ(child<QPlainTextEdit>(editor(), "notes")->toPlainText(), QStringLiteral("Token [redacted]"));
    EXPECT_FALSE(saveButton().isEnabled());
}

TEST_F(PeoplePaneTest, EditorListsTheCardsCommitmentsAndPins) {
    const Person maya = memory->addPerson(QStringLiteral("Maya Lindqvist"), {QStringLiteral("maya@northwind.se")},
                                          QStringLiteral("Prefers short e-mails. Based in Gothenburg."));
    memory->addPerson(QStringLiteral("Jonas Berg"), {}, QString());
    memory->addCommitment(QStringLiteral("Send the signed contract"), local(2026, 3, 6, 17), maya.id);
    memory->addCommitment(QStringLiteral("Book the meeting room"), std::nullopt, maya.id);
    memory->setDone(memory->data().commitments.last().id, true);
    memory->addPin(QStringLiteral("Maya takes the 8:10 train"), maya.id, std::nullopt);
    open();
    pane().setSelection(maya.id);
    QStringList texts;
    for (QLabel* label : editor().findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Send the signed contract")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Book the meeting room")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Maya takes the 8:10 train")));
    picture(*view, QStringLiteral("memoryui-person-editor"));

    // A commitment added elsewhere shows at once, while the typed name stays.
    field("name").setText(QStringLiteral("Maya L."));
    memory->addPin(QStringLiteral("Allergic to nuts"), maya.id, std::nullopt);
    bool shown = false;
    for (QLabel* label : editor().findChildren<QLabel*>())
        shown = shown || label->text() == QStringLiteral("Allergic to nuts");
    EXPECT_TRUE(shown);
    EXPECT_EQ(field("name").text(), QStringLiteral("Maya L."));
}

TEST_F(PeoplePaneTest, ALongCardIsCutWithAnEllipsisInTheListAndOpensAtItsStartWithItsButtonsInView) {
    const QString name = QStringLiteral("Maximiliane Alexandrina von Hohenberg-Wittelsbach");
    const Person long_ = memory->addPerson(
        name, {QStringLiteral("maximiliane.alexandrina@hohenberg-wittelsbach.example.com"), QStringLiteral("@maxi")},
        QStringLiteral("Met at the Leipzig fair."));
    for (int i = 1; i <= 6; ++i)
        memory->addCommitment(QStringLiteral("Promise number %1 to Maximiliane").arg(i), std::nullopt, long_.id);
    for (int i = 1; i <= 4; ++i)
        memory->addPin(QStringLiteral("Pinned fact %1").arg(i), long_.id, std::nullopt);
    open();
    pane().setSelection(long_.id);
    QApplication::processEvents();

    auto* listed = pane().list()->findChild<QLabel*>(QStringLiteral("personName"));
    ASSERT_NE(listed, nullptr);
    EXPECT_TRUE(listed->text().endsWith(QStringLiteral("…"))) << qPrintable(listed->text());
    EXPECT_TRUE(name.startsWith(listed->text().chopped(1)));
    EXPECT_LE(listed->mapTo(pane().list()->viewport(), QPoint(listed->width(), 0)).x(),
              pane().list()->viewport()->width());

    EXPECT_EQ(field("name").cursorPosition(), 0) << "the field shows the start of the name";
    EXPECT_EQ(field("aliases").cursorPosition(), 0);

    for (const char* name : {"save", "delete"}) {
        auto* button = child<QPushButton>(editor(), QLatin1String(name));
        const QRect inView(button->mapTo(view.get(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(button->isVisibleTo(view.get()) && view->rect().contains(inView))
            << name << " is out of sight at the window's size";
    }
    picture(*view, QStringLiteral("memoryui-person-editor-long"));
}

TEST_F(PeoplePaneTest, MergeCarriesPendingEditsIntoTheOtherCard) {
    const Person maya = memory->addPerson(QStringLiteral("Maya"), {}, QString());
    open();
    pane().setSelection(maya.id);
    EXPECT_FALSE(child<QToolButton>(editor(), "mergeInto")->isVisible());

    const Person lindqvist = memory->addPerson(QStringLiteral("Maya Lindqvist"), {QStringLiteral("maya@northwind.se")}, QString());
    memory->addPin(QStringLiteral("Takes the 8:10 train"), maya.id, std::nullopt);
    auto* merge = child<QToolButton>(editor(), "mergeInto");
    EXPECT_TRUE(merge->isVisible());
    ASSERT_EQ(merge->menu()->actions().size(), 1);
    EXPECT_EQ(merge->menu()->actions().first()->text(), QStringLiteral("Maya Lindqvist"));

    field("aliases").setText(QStringLiteral("@maya"));
    merge->menu()->actions().first()->trigger();
    const MemoryData stored = onDisk();
    ASSERT_EQ(stored.people.size(), 1);
    EXPECT_EQ(stored.people.first().id, lindqvist.id);
    EXPECT_EQ(stored.people.first().aliases,
              (QStringList{QStringLiteral("maya@northwind.se"), QStringLiteral("Maya"), QStringLiteral("@maya")}));
    EXPECT_EQ(stored.pins.first().personID, lindqvist.id);
    EXPECT_EQ(view->selectedPerson(), std::nullopt);
    EXPECT_EQ(pane().emptyPanel()->content().title, QStringLiteral("Pick a person"));
}

TEST_F(PeoplePaneTest, MergeWithABlankNameMergesTheStoredCard) {
    const Person maya = memory->addPerson(QStringLiteral("Maya"), {QStringLiteral("@maya")}, QString());
    const Person other = memory->addPerson(QStringLiteral("M. Lindqvist"), {}, QString());
    open();
    pane().setSelection(maya.id);
    field("name").setText(QStringLiteral("  "));
    field("aliases").setText(QStringLiteral("@typed"));
    child<QToolButton>(editor(), "mergeInto")->menu()->actions().first()->trigger();
    EXPECT_EQ(onDisk().people.first().aliases, (QStringList{QStringLiteral("Maya"), QStringLiteral("@maya")}));
    EXPECT_EQ(onDisk().people.first().id, other.id);
}

TEST_F(PeoplePaneTest, DeleteAsksThenLeavesCommitmentsAndPinsWithNobody) {
    const Person maya = memory->addPerson(QStringLiteral("Maya"), {}, QString());
    memory->addCommitment(QStringLiteral("Send the deck"), std::nullopt, maya.id);
    memory->addPin(QStringLiteral("Takes the train"), maya.id, std::nullopt);
    open();
    pane().setSelection(maya.id);
    QTest::mouseClick(child<QPushButton>(editor(), "delete"), Qt::LeftButton);
    auto* box = editor().findChild<QMessageBox*>(QStringLiteral("confirmDeletePerson"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Delete Maya?"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("Their commitments and pins stay in Memory, without a person."));
    picture(*box, QStringLiteral("memoryui-delete-person"));

    QTest::mouseClick(button(*box, QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_EQ(memory->data().people.size(), 1);
    EXPECT_EQ(view->selectedPerson(), maya.id);

    QTest::mouseClick(child<QPushButton>(editor(), "delete"), Qt::LeftButton);
    box = editor().findChild<QMessageBox*>(QStringLiteral("confirmDeletePerson"));
    ASSERT_TRUE(box);
    QTest::mouseClick(button(*box, QStringLiteral("Delete")), Qt::LeftButton);
    const MemoryData stored = onDisk();
    EXPECT_TRUE(stored.people.isEmpty());
    EXPECT_EQ(stored.commitments.first().personID, std::nullopt);
    EXPECT_EQ(stored.pins.first().personID, std::nullopt);
    EXPECT_EQ(view->selectedPerson(), std::nullopt);
    EXPECT_EQ(pane().emptyPanel()->content().title, QStringLiteral("No people yet"));
}

TEST_F(PeoplePaneTest, ClickingARowOpensItsCardAndTheSelectionSurvivesSwitchingSections) {
    const Person maya = memory->addPerson(QStringLiteral("Maya"), {}, QString());
    const Person jonas = memory->addPerson(QStringLiteral("Jonas"), {}, QString());
    open();
    QListWidget* list = pane().list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(view->selectedPerson(), jonas.id);
    EXPECT_EQ(field("name").text(), QStringLiteral("Jonas"));
    view->setSection(MemoryView::Section::pins);
    view->setSection(MemoryView::Section::people);
    EXPECT_EQ(view->selectedPerson(), jonas.id);
    EXPECT_EQ(list->currentRow(), 0);

    // The highlight follows a selection made elsewhere, and goes when the search hides the chosen card.
    pane().setSelection(maya.id);
    EXPECT_EQ(list->currentRow(), 1);
    search(QStringLiteral("jonas"));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(editor().personID(), maya.id);
}

} // namespace
} // namespace lumeno
