#ifndef CV_RESOURCES_MAPEDITORTEXTLIST_H
#define CV_RESOURCES_MAPEDITORTEXTLIST_H

// The one list of the interface texts of "editor.txt", in line order. Both
// the text tables (MapEditorText) and the demo data generator expand it, so
// a text's name, its line and the conversions of a format text can never
// drift apart.
//
// CV_GENERAL_TEXTS(X) calls X(name, conversions) for the 208 general strings
// (slot i on line i + 2). CV_TEXT_GROUPS(G) calls G(StructName, LIST) for the
// 55 group tables in load order, LIST(X) calling X(StructName, name, conversions)
// for the group's texts in slot order; one skipped line lies before each group.
//
// conversions: "" for a plain text, which must hold no '%'. For a format
// text (a name ending in FmtStr) one letter per argument that every caller
// passes, in order: 'd' int, 'u' unsigned int, 's' const char *. A loaded
// format text must use exactly these conversions (see MapEditorText.h).

#define CV_GENERAL_TEXTS(X) \
    X(kRegistryKeyStr, "") \
    X(kAppTitleStr, "") \
    X(kCopyrightStr, "") \
    X(kVersionFmtStr, "s") \
    X(kMapFileFilterStr, "") \
    X(kMapFileRegNameStr, "") \
    X(kMapSpecsSheetCaptionStr, "") \
    X(kObjectPropertiesCaptionFmtStr, "s") \
    X(kEditTimedEventSheetCaptionStr, "") \
    X(kSelNoneStr, "") \
    X(kRandomStr, "") \
    X(kUnknownStr, "") \
    X(kBackpackStr, "") \
    X(kExperienceStr, "") \
    X(kManaStr, "") \
    X(kMoraleStr, "") \
    X(kLuckStr, "") \
    X(kResourceStr, "") \
    X(kResourcesStr, "") \
    X(kPrimarySkillStr, "") \
    X(kPrimarySkillsStr, "") \
    X(kArtifactStr, "") \
    X(kArtifactsStr, "") \
    X(kSpellStr, "") \
    X(kSpellsStr, "") \
    X(kCreatureStr, "") \
    X(kCreaturesStr, "") \
    X(kSecondarySkillStr, "") \
    X(kSecondarySkillsStr, "") \
    X(kPlayerNameFmtStr, "ds") \
    X(kPlayerNoneStr, "") \
    X(kNeverStr, "") \
    X(kEveryDayStr, "") \
    X(kEvery2DaysStr, "") \
    X(kEvery3DaysStr, "") \
    X(kEvery4DaysStr, "") \
    X(kEvery5DaysStr, "") \
    X(kEvery6DaysStr, "") \
    X(kEvery7DaysStr, "") \
    X(kEvery14DaysStr, "") \
    X(kEvery21DaysStr, "") \
    X(kEvery28DaysStr, "") \
    X(kMaxObjectsOfTypeFmtStr, "us") \
    X(kNoMoreClassHeroesStr, "") \
    X(kSelectPlayerBeforePlacingHeroStr, "") \
    X(kMaxHeroesPerPlayerFmtStr, "d") \
    X(kGrailAlreadyPlacedStr, "") \
    X(kGrailPlacedTooCloseToEdgeFmtStr, "d") \
    X(kNowhereToPasteStr, "") \
    X(kDebugBuildStr, "") \
    X(kReleaseBuildStr, "") \
    X(kNeed16BitColorStr, "") \
    X(kInvalidMapVersionFmtStr, "dd") \
    X(kInvalidMapFileStr, "") \
    X(k2DaysStr, "") \
    X(k3DaysStr, "") \
    X(k4DaysStr, "") \
    X(k5DaysStr, "") \
    X(k6DaysStr, "") \
    X(k1WeekStr, "") \
    X(k2WeeksStr, "") \
    X(k3WeeksStr, "") \
    X(k4WeeksStr, "") \
    X(k5WeeksStr, "") \
    X(k6WeeksStr, "") \
    X(k7WeeksStr, "") \
    X(k2MonthsStr, "") \
    X(k3MonthsStr, "") \
    X(k4MonthsStr, "") \
    X(k5MonthsStr, "") \
    X(k6MonthsStr, "") \
    X(k7MonthsStr, "") \
    X(k8MonthsStr, "") \
    X(k9MonthsStr, "") \
    X(k10MonthsStr, "") \
    X(k11MonthsStr, "") \
    X(k12MonthsStr, "") \
    X(kAnyTownStr, "") \
    X(kObjectAtLocationFmtStr, "suuu") \
    X(kSpecificHeroAndClassFmtStr, "ss") \
    X(kRandomMonsterStr, "") \
    X(kRandomMonstersStr, "") \
    X(kWarriorStr, "") \
    X(kBuilderStr, "") \
    X(kExplorerStr, "") \
    X(kWarningStr, "") \
    X(kHeroesNeedOwnerStr, "") \
    X(kPlayerHasMaxHeroesStr, "") \
    X(kContinuingWillDeleteHeroFmtStr, "s") \
    X(kNoMoreHeroesStr, "") \
    X(kNoPlayersOnMapStr, "") \
    X(kRandomTownStr, "") \
    X(kTeamFmtStr, "u") \
    X(kThereAreNoPlayersOnMapStr, "") \
    X(kThereAreNoTownsOnMapStr, "") \
    X(kMapHasNoNameStr, "") \
    X(kMapHasNoDescStr, "") \
    X(kGrailPlacedButNoObelisksStr, "") \
    X(kPlayerOwnsObjectsButNotPresentFmtStr, "s") \
    X(kTownHasShipyardButIsLandlockedFmtStr, "s") \
    X(kOnlyOneMonolithOnMapFmtStr, "s") \
    X(kMonolithEntranceButNoExitFmtStr, "ss") \
    X(kMonolithExitButNoEntranceFmtStr, "ss") \
    X(kSubterraneanGatesOnOneLayerMapStr, "") \
    X(kMoreSubterraneanGatesAboveThanBelowStr, "") \
    X(kMoreSubterraneanGatesBelowThanAboveStr, "") \
    X(kSeersHutQuestArtifactNotOnMapFmtStr, "ss") \
    X(kOnePlayerPresentButNoSpecialVictoryConditionStr, "") \
    X(kOnePlayerPresentButNormalVictoryNotDisabledStr, "") \
    X(kThereAreNoProblemsWithMapStr, "") \
    X(kSVCAquireArtifactButArtifactNotPresentFmtStr, "s") \
    X(kSVCAquireArtifactButHeroHasArtifactFmtStr, "ss") \
    X(kSVCAccumCreaturePlayerAlreadyHasEnoughCreaturesFmtStr, "ussus") \
    X(kSVCUpgradeTownBuildingsAlreadyBuiltFmtStr, "sss") \
    X(kSVCUpgradeTownBuildingsDisabledFmtStr, "sss") \
    X(kSVCBuildGrailStructAlreadyBuiltFmtStr, "s") \
    X(kSVCBuildGrailStructDisabledFmtStr, "s") \
    X(kSVCBuildGrailStructNowhereToBuildStr, "") \
    X(kSVCDefeatHeroBelongsToHumanFmtStr, "ss") \
    X(kSVCCaptureTownAlreadyOwnedFmtStr, "ss") \
    X(kSVCCaptureTownOwnedByHumanFmtStr, "ss") \
    X(kSVCFlagGeneratorsNoGeneratorsOnMapStr, "") \
    X(kSVCFlagGeneratorsPlayerOwnsAllGeneratorsFmtStr, "s") \
    X(kSVCFlagMinesNoMinesOnMapStr, "") \
    X(kSVCFlagMinesPlayerAlreadyOwnsAllMinesFmtStr, "s") \
    X(kSVCTransportArtifactNotPresentFmtStr, "s") \
    X(kSLCLoseTownNotOwnedFmtStr, "s") \
    X(kSLCLoseTownTeamNotHumanFmtStr, "ss") \
    X(kSLCLoseTownMultipleHumanTeamsFmtStr, "s") \
    X(kSLCLoseTownPlayerNotHumanFmtStr, "ss") \
    X(kSLCLoseTownMultipleHumanPlayersFmtStr, "s") \
    X(kSLCLoseHeroNotOwnedFmtStr, "s") \
    X(kSLCLoseHeroTeamNotHumanFmtStr, "ss") \
    X(kSLCLoseHeroMultipleHumanTeamsFmtStr, "s") \
    X(kSLCLoseHeroPlayerNotHumanFmtStr, "ss") \
    X(kSLCLoseHeroMultipleHumanPlayersFmtStr, "s") \
    X(kRecoverAutosavedMapStr, "") \
    X(kTextFileFilterStr, "") \
    X(kUnableToImportTextFmtStr, "s") \
    X(kTextImportedSuccessfullyFmtStr, "s") \
    X(kMapNameStr, "") \
    X(kMapDescriptionStr, "") \
    X(kRumorsStr, "") \
    X(kTimedEventsStr, "") \
    X(kObjectsStr, "") \
    X(kNameStr, "") \
    X(kMessageStr, "") \
    X(kTextStr, "") \
    X(kVisitingHeroFmtStr, "s") \
    X(kEndOfFileStr, "") \
    X(kTimedEventNameFmtStr, "us") \
    X(kObjectNotFoundStr, "") \
    X(kToolbarCaptionStr, "") \
    X(kModeBarCaptionStr, "") \
    X(kOneWhirlpoolStr, "") \
    X(kObjectIsUnreachableFmtStr, "s") \
    X(kOKStr, "") \
    X(kCancelStr, "") \
    X(kHelpStr, "") \
    X(kGeneralPageCaptionStr, "") \
    X(kContentsPageCaptionStr, "") \
    X(kResourcesPageCaptionStr, "") \
    X(kBuildingsPageCaptionStr, "") \
    X(kCreaturesPageCaptionStr, "") \
    X(kSecondarySkillsPageCaptionStr, "") \
    X(kSpecialLossConditionPageCaptionStr, "") \
    X(kPlayerSpecsPageCaptionStr, "") \
    X(kRumorsPageCaptionStr, "") \
    X(kTeamsPageCaptionStr, "") \
    X(kTimedEventsPageCaptionStr, "") \
    X(kSpecialVictoryConditionPageCaptionStr, "") \
    X(kTreasurePageCaptionStr, "") \
    X(kGarrisonPageCaptionStr, "") \
    X(kSpellsPageCaptionStr, "") \
    X(kGuardiansPageCaptionStr, "") \
    X(kArtifactsPageCaptionStr, "") \
    X(kAboutBoxCaptionStr, "") \
    X(kEditArtifactCaptionStr, "") \
    X(kEditCreatureStackCaptionStr, "") \
    X(kEditRumorCaptionStr, "") \
    X(kEditSecondarySkillCaptionStr, "") \
    X(kFindCaptionStr, "") \
    X(kMapValidationCaptionStr, "") \
    X(kNewMapCaptionStr, "") \
    X(kOptionsCaptionStr, "") \
    X(kSelectArtifactCaptionStr, "") \
    X(kSelectHeroClassCaptionStr, "") \
    X(kSelectSpellCaptionStr, "") \
    X(kCustomizeCheckStr, "") \
    X(kBrushStr, "") \
    X(kTerrainTypeStr, "") \
    X(kRiverTypeStr, "") \
    X(kRoadTypeStr, "") \
    X(kPlacementRadiusStaticStr, "") \
    X(kStandStillStr, "") \
    X(kRadiusOneSquareStr, "") \
    X(kRadiusTwoSquaresStr, "") \
    X(kRadiusThreeSquaresStr, "") \
    X(kRadiusFourSquaresStr, "") \
    X(kRadiusFiveSquaresStr, "") \
    X(kRadiusSixSquaresStr, "") \
    X(kRadiusSevenSquaresStr, "") \
    X(kRadiusEightSquaresStr, "") \
    X(kRadiusNineSquaresStr, "") \
    X(kRadiusTenSquaresStr, "") \
    X(kProblemsStaticStr, "") \
    X(kNoPropertiesStr, "") \
    X(kContinuingWillDeleteUndergroundLayerStr, "") \

#define CV_TEXT_GROUPS(G) \
    G(SAbandonedMinePropsDlgText, CV_TEXTS_SAbandonedMinePropsDlgText) \
    G(SArmyDlgText, CV_TEXTS_SArmyDlgText) \
    G(SGarrisonPropertiesDlgText, CV_TEXTS_SGarrisonPropertiesDlgText) \
    G(SArtifactPropsGeneralPageText, CV_TEXTS_SArtifactPropsGeneralPageText) \
    G(SBlackBoxPropsGeneralPageText, CV_TEXTS_SBlackBoxPropsGeneralPageText) \
    G(SEventPropsGeneralPageText, CV_TEXTS_SEventPropsGeneralPageText) \
    G(SBlackBoxPropsContentsPageText, CV_TEXTS_SBlackBoxPropsContentsPageText) \
    G(SResourceQuantitiesDlgText, CV_TEXTS_SResourceQuantitiesDlgText) \
    G(SEditSecondarySkillDlgText, CV_TEXTS_SEditSecondarySkillDlgText) \
    G(SEditCreatureStackDlgText, CV_TEXTS_SEditCreatureStackDlgText) \
    G(SEditTimedEventGeneralPageText, CV_TEXTS_SEditTimedEventGeneralPageText) \
    G(SEditTownEventBuildingsPageText, CV_TEXTS_SEditTownEventBuildingsPageText) \
    G(SEditTownEventCreaturesPageText, CV_TEXTS_SEditTownEventCreaturesPageText) \
    G(SEditArtifactDlgText, CV_TEXTS_SEditArtifactDlgText) \
    G(SEditRumorDlgText, CV_TEXTS_SEditRumorDlgText) \
    G(SFindDlgText, CV_TEXTS_SFindDlgText) \
    G(SFlaggablePropsDlgText, CV_TEXTS_SFlaggablePropsDlgText) \
    G(SHeroPropsGeneralPageText, CV_TEXTS_SHeroPropsGeneralPageText) \
    G(SHeroPropsCreaturesPageText, CV_TEXTS_SHeroPropsCreaturesPageText) \
    G(SHeroPropsSecSkillsPageText, CV_TEXTS_SHeroPropsSecSkillsPageText) \
    G(SHeroPropsArtifactsPageText, CV_TEXTS_SHeroPropsArtifactsPageText) \
    G(SMapSpecsGeneralPageText, CV_TEXTS_SMapSpecsGeneralPageText) \
    G(SMapSpecsPlayerSpecsPageText, CV_TEXTS_SMapSpecsPlayerSpecsPageText) \
    G(SMapSpecsTeamsPageText, CV_TEXTS_SMapSpecsTeamsPageText) \
    G(SMapSpecsRumorsPageText, CV_TEXTS_SMapSpecsRumorsPageText) \
    G(SMapSpecsTimedEventsPageText, CV_TEXTS_SMapSpecsTimedEventsPageText) \
    G(SMapSpecsVictoryCondPageText, CV_TEXTS_SMapSpecsVictoryCondPageText) \
    G(SMapSpecsLossCondPageText, CV_TEXTS_SMapSpecsLossCondPageText) \
    G(SMonsterPropsGeneralPageText, CV_TEXTS_SMonsterPropsGeneralPageText) \
    G(SMonsterPropsTreasurePageText, CV_TEXTS_SMonsterPropsTreasurePageText) \
    G(SNewMapDlgText, CV_TEXTS_SNewMapDlgText) \
    G(SOptionsDlgText, CV_TEXTS_SOptionsDlgText) \
    G(SResourcePropsGeneralPageText, CV_TEXTS_SResourcePropsGeneralPageText) \
    G(SScholarPropsDlgText, CV_TEXTS_SScholarPropsDlgText) \
    G(SSeersHutPropsDlgText, CV_TEXTS_SSeersHutPropsDlgText) \
    G(SShrinePropsDlgText, CV_TEXTS_SShrinePropsDlgText) \
    G(SSignPropsDlgText, CV_TEXTS_SSignPropsDlgText) \
    G(STownPropsGeneralPageText, CV_TEXTS_STownPropsGeneralPageText) \
    G(STownPropsGarrisonPageText, CV_TEXTS_STownPropsGarrisonPageText) \
    G(STownPropsBuildingsPageText, CV_TEXTS_STownPropsBuildingsPageText) \
    G(STownPropsSpellsPageText, CV_TEXTS_STownPropsSpellsPageText) \
    G(STownPropsTimedEventsPageText, CV_TEXTS_STownPropsTimedEventsPageText) \
    G(SMainMenuText, CV_TEXTS_SMainMenuText) \
    G(SFileMenuText, CV_TEXTS_SFileMenuText) \
    G(SEditMenuText, CV_TEXTS_SEditMenuText) \
    G(SViewMenuText, CV_TEXTS_SViewMenuText) \
    G(SToolsMenuText, CV_TEXTS_SToolsMenuText) \
    G(SToolsTerrainMenuText, CV_TEXTS_SToolsTerrainMenuText) \
    G(SToolsRiversMenuText, CV_TEXTS_SToolsRiversMenuText) \
    G(SToolsRoadsMenuText, CV_TEXTS_SToolsRoadsMenuText) \
    G(SToolsEraseMenuText, CV_TEXTS_SToolsEraseMenuText) \
    G(SToolsObjectsMenuText, CV_TEXTS_SToolsObjectsMenuText) \
    G(SPlayerMenuText, CV_TEXTS_SPlayerMenuText) \
    G(SHelpMenuText, CV_TEXTS_SHelpMenuText) \
    G(SContextMenuText, CV_TEXTS_SContextMenuText) \

#define CV_TEXTS_SAbandonedMinePropsDlgText(X) \
    X(SAbandonedMinePropsDlgText, kPotentialResourcesStaticStr, "") \
    X(SAbandonedMinePropsDlgText, kRes2CheckStr, "") \
    X(SAbandonedMinePropsDlgText, kRes3CheckStr, "") \
    X(SAbandonedMinePropsDlgText, kRes4CheckStr, "") \
    X(SAbandonedMinePropsDlgText, kRes5CheckStr, "") \
    X(SAbandonedMinePropsDlgText, kRes6CheckStr, "") \
    X(SAbandonedMinePropsDlgText, kRes7CheckStr, "") \

#define CV_TEXTS_SArmyDlgText(X) \
    X(SArmyDlgText, kTypeStaticStr, "") \
    X(SArmyDlgText, kQuantityStaticStr, "") \
    X(SArmyDlgText, kSlotStaticFmtStr, "d") \

#define CV_TEXTS_SGarrisonPropertiesDlgText(X) \
    X(SGarrisonPropertiesDlgText, kOwnerStaticStr, "") \
    X(SGarrisonPropertiesDlgText, kNoneRadioStr, "") \
    X(SGarrisonPropertiesDlgText, kPlayerRadioFmtStr, "d") \
    X(SGarrisonPropertiesDlgText, kCreaturesStaticStr, "") \

#define CV_TEXTS_SArtifactPropsGeneralPageText(X) \
    X(SArtifactPropsGeneralPageText, kTypeStaticStr, "") \
    X(SArtifactPropsGeneralPageText, kMessageStaticStr, "") \
    X(SArtifactPropsGeneralPageText, kNoteStaticStr, "") \
    X(SArtifactPropsGeneralPageText, kSpellStaticStr, "") \

#define CV_TEXTS_SBlackBoxPropsGeneralPageText(X) \
    X(SBlackBoxPropsGeneralPageText, kMessageStaticStr, "") \

#define CV_TEXTS_SEventPropsGeneralPageText(X) \
    X(SEventPropsGeneralPageText, kAllowedPlayersStaticStr, "") \
    X(SEventPropsGeneralPageText, kPlayerCheckFmtStr, "d") \
    X(SEventPropsGeneralPageText, kAllowComputerCheckStr, "") \
    X(SEventPropsGeneralPageText, kCancelCheckStr, "") \

#define CV_TEXTS_SBlackBoxPropsContentsPageText(X) \
    X(SBlackBoxPropsContentsPageText, kCategoryStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kAddButtonStr, "") \
    X(SBlackBoxPropsContentsPageText, kEditButtonStr, "") \
    X(SBlackBoxPropsContentsPageText, kRemoveButtonStr, "") \
    X(SBlackBoxPropsContentsPageText, kRemoveAllButtonStr, "") \
    X(SBlackBoxPropsContentsPageText, kArtifactsStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kCreatureTypeStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kQuantityStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kExperienceBonusStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kLuckBonusStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kNoneRadioStr, "") \
    X(SBlackBoxPropsContentsPageText, kPlusOneRadioStr, "") \
    X(SBlackBoxPropsContentsPageText, kPlusTwoRadioStr, "") \
    X(SBlackBoxPropsContentsPageText, kPlusThreeRadioStr, "") \
    X(SBlackBoxPropsContentsPageText, kMinusOneRadioStr, "") \
    X(SBlackBoxPropsContentsPageText, kMinusTwoRadioStr, "") \
    X(SBlackBoxPropsContentsPageText, kMinusThreeRadioStr, "") \
    X(SBlackBoxPropsContentsPageText, kManaBonusStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kGiveRadioStr, "") \
    X(SBlackBoxPropsContentsPageText, kTakeRadioStr, "") \
    X(SBlackBoxPropsContentsPageText, kMoraleBonusStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kAttackSkillStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kDefenseSkillStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kSpellPowerStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kKnowledgeStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kSecondarySkillStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kMasteryStaticStr, "") \
    X(SBlackBoxPropsContentsPageText, kSpellsStaticStr, "") \

#define CV_TEXTS_SResourceQuantitiesDlgText(X) \
    X(SResourceQuantitiesDlgText, kRes1StaticStr, "") \
    X(SResourceQuantitiesDlgText, kRes2StaticStr, "") \
    X(SResourceQuantitiesDlgText, kRes3StaticStr, "") \
    X(SResourceQuantitiesDlgText, kRes4StaticStr, "") \
    X(SResourceQuantitiesDlgText, kRes5StaticStr, "") \
    X(SResourceQuantitiesDlgText, kRes6StaticStr, "") \
    X(SResourceQuantitiesDlgText, kRes7StaticStr, "") \
    X(SResourceQuantitiesDlgText, kGiveRadioStr, "") \
    X(SResourceQuantitiesDlgText, kTakeRadioStr, "") \

#define CV_TEXTS_SEditSecondarySkillDlgText(X) \
    X(SEditSecondarySkillDlgText, kTypeStaticStr, "") \
    X(SEditSecondarySkillDlgText, kMasteryStaticStr, "") \
    X(SEditSecondarySkillDlgText, kBasicRadioStr, "") \
    X(SEditSecondarySkillDlgText, kAdvancedRadioStr, "") \
    X(SEditSecondarySkillDlgText, kExpertRadioStr, "") \

#define CV_TEXTS_SEditCreatureStackDlgText(X) \
    X(SEditCreatureStackDlgText, kTypeStaticStr, "") \
    X(SEditCreatureStackDlgText, kQuantityStaticStr, "") \

#define CV_TEXTS_SEditTimedEventGeneralPageText(X) \
    X(SEditTimedEventGeneralPageText, kEventNameStaticStr, "") \
    X(SEditTimedEventGeneralPageText, kMessageStaticStr, "") \
    X(SEditTimedEventGeneralPageText, kAllowedPlayersStaticStr, "") \
    X(SEditTimedEventGeneralPageText, kPlayerCheckFmtStr, "d") \
    X(SEditTimedEventGeneralPageText, kAllowComputerCheckStr, "") \
    X(SEditTimedEventGeneralPageText, kFirstOccurenceStaticStr, "") \
    X(SEditTimedEventGeneralPageText, kSubsequentOccurenceStaticStr, "") \

#define CV_TEXTS_SEditTownEventBuildingsPageText(X) \
    X(SEditTownEventBuildingsPageText, kBuildingTreeStaticStr, "") \
    X(SEditTownEventBuildingsPageText, kBuildCheckStr, "") \

#define CV_TEXTS_SEditTownEventCreaturesPageText(X) \
    X(SEditTownEventCreaturesPageText, kGeneratorNoStaticStr, "") \
    X(SEditTownEventCreaturesPageText, kQuantityStaticStr, "") \
    X(SEditTownEventCreaturesPageText, kNoteStaticStr, "") \

#define CV_TEXTS_SEditArtifactDlgText(X) \
    X(SEditArtifactDlgText, kEquipWhereStaticStr, "") \
    X(SEditArtifactDlgText, kArtifactStaticStr, "") \

#define CV_TEXTS_SEditRumorDlgText(X) \
    X(SEditRumorDlgText, kNameStaticStr, "") \
    X(SEditRumorDlgText, kTextStaticStr, "") \

#define CV_TEXTS_SFindDlgText(X) \
    X(SFindDlgText, kFindWhatStaticStr, "") \
    X(SFindDlgText, kFindNextButtonStr, "") \
    X(SFindDlgText, kFindPrevButtonStr, "") \

#define CV_TEXTS_SFlaggablePropsDlgText(X) \
    X(SFlaggablePropsDlgText, kOwnerStaticStr, "") \
    X(SFlaggablePropsDlgText, kNoneRadioStr, "") \
    X(SFlaggablePropsDlgText, kPlayerRadioFmtStr, "d") \

#define CV_TEXTS_SHeroPropsGeneralPageText(X) \
    X(SHeroPropsGeneralPageText, kClassStaticStr, "") \
    X(SHeroPropsGeneralPageText, kPlayerStaticStr, "") \
    X(SHeroPropsGeneralPageText, kIdentityStaticStr, "") \
    X(SHeroPropsGeneralPageText, kNameStaticStr, "") \
    X(SHeroPropsGeneralPageText, kExperienceStaticStr, "") \
    X(SHeroPropsGeneralPageText, kPortraitStaticStr, "") \
    X(SHeroPropsGeneralPageText, kPatrolStaticStr, "") \
    X(SHeroPropsGeneralPageText, kCustomizeNameCheckStr, "") \
    X(SHeroPropsGeneralPageText, kCustomizePortraitCheckStr, "") \

#define CV_TEXTS_SHeroPropsCreaturesPageText(X) \
    X(SHeroPropsCreaturesPageText, kFormationStaticStr, "") \
    X(SHeroPropsCreaturesPageText, kSpreadRadioStr, "") \
    X(SHeroPropsCreaturesPageText, kGroupedRadioStr, "") \

#define CV_TEXTS_SHeroPropsSecSkillsPageText(X) \
    X(SHeroPropsSecSkillsPageText, kTypeStaticStr, "") \
    X(SHeroPropsSecSkillsPageText, kMasteryStaticStr, "") \
    X(SHeroPropsSecSkillsPageText, kSkillStaticFmtStr, "d") \

#define CV_TEXTS_SHeroPropsArtifactsPageText(X) \
    X(SHeroPropsArtifactsPageText, kHasSpellbookCheckStr, "") \
    X(SHeroPropsArtifactsPageText, kArtifactsStaticStr, "") \
    X(SHeroPropsArtifactsPageText, kNameColumnStr, "") \
    X(SHeroPropsArtifactsPageText, kLocationColumnStr, "") \
    X(SHeroPropsArtifactsPageText, kAddButtonStr, "") \
    X(SHeroPropsArtifactsPageText, kEditButtonStr, "") \
    X(SHeroPropsArtifactsPageText, kRemoveButtonStr, "") \
    X(SHeroPropsArtifactsPageText, kRemoveAllButtonStr, "") \

#define CV_TEXTS_SMapSpecsGeneralPageText(X) \
    X(SMapSpecsGeneralPageText, kDifficultyStaticStr, "") \
    X(SMapSpecsGeneralPageText, kEasyRadioStr, "") \
    X(SMapSpecsGeneralPageText, kNormalRadioStr, "") \
    X(SMapSpecsGeneralPageText, kToughRadioStr, "") \
    X(SMapSpecsGeneralPageText, kExpertRadioStr, "") \
    X(SMapSpecsGeneralPageText, kImpossibleRadioStr, "") \
    X(SMapSpecsGeneralPageText, kTwoLevelMapCheckStr, "") \
    X(SMapSpecsGeneralPageText, kMapNameStaticStr, "") \
    X(SMapSpecsGeneralPageText, kDescriptionStaticStr, "") \

#define CV_TEXTS_SMapSpecsPlayerSpecsPageText(X) \
    X(SMapSpecsPlayerSpecsPageText, kPlayerStaticStr, "") \
    X(SMapSpecsPlayerSpecsPageText, kGenerateHeroCheckStr, "") \
    X(SMapSpecsPlayerSpecsPageText, kPlayabilityStaticStr, "") \
    X(SMapSpecsPlayerSpecsPageText, kHumanPlayableCheckStr, "") \
    X(SMapSpecsPlayerSpecsPageText, kComputerPlayableCheckStr, "") \
    X(SMapSpecsPlayerSpecsPageText, kBehaviorStaticStr, "") \

#define CV_TEXTS_SMapSpecsTeamsPageText(X) \
    X(SMapSpecsTeamsPageText, kEnableTeamsCheckStr, "") \
    X(SMapSpecsTeamsPageText, kNumberOfTeamsStaticStr, "") \
    X(SMapSpecsTeamsPageText, kTeamAssignmentsStaticStr, "") \
    X(SMapSpecsTeamsPageText, kTeamNumberStaticStr, "") \
    X(SMapSpecsTeamsPageText, kPlayerStaticFmtStr, "d") \

#define CV_TEXTS_SMapSpecsRumorsPageText(X) \
    X(SMapSpecsRumorsPageText, kRumorsStaticStr, "") \
    X(SMapSpecsRumorsPageText, kAddButtonStr, "") \
    X(SMapSpecsRumorsPageText, kEditButtonStr, "") \
    X(SMapSpecsRumorsPageText, kRemoveButtonStr, "") \
    X(SMapSpecsRumorsPageText, kRemoveAllButtonStr, "") \

#define CV_TEXTS_SMapSpecsTimedEventsPageText(X) \
    X(SMapSpecsTimedEventsPageText, kEventsStaticStr, "") \
    X(SMapSpecsTimedEventsPageText, kAddButtonStr, "") \
    X(SMapSpecsTimedEventsPageText, kEditButtonStr, "") \
    X(SMapSpecsTimedEventsPageText, kRemoveButtonStr, "") \
    X(SMapSpecsTimedEventsPageText, kRemoveAllButtonStr, "") \
    X(SMapSpecsTimedEventsPageText, kMoveUpButtonStr, "") \
    X(SMapSpecsTimedEventsPageText, kMoveDownButtonStr, "") \

#define CV_TEXTS_SMapSpecsVictoryCondPageText(X) \
    X(SMapSpecsVictoryCondPageText, kSelectVictoryConditionStaticStr, "") \
    X(SMapSpecsVictoryCondPageText, kNoneRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kAquireArtifactRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kAccumCreaturesRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kAccumResourcesRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kUpgradeTownRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kBuildGrailRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kDefeatHeroRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kCaptureTownRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kDefeatMonsterRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kFlagGeneratorsRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kFlagMinesRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kTransportArtifactRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kNormalVictoryCheckStr, "") \
    X(SMapSpecsVictoryCondPageText, kComputerAlsoCheckStr, "") \
    X(SMapSpecsVictoryCondPageText, kArtifactStaticStr, "") \
    X(SMapSpecsVictoryCondPageText, kCreatureTypeStaticStr, "") \
    X(SMapSpecsVictoryCondPageText, kQuantityStaticStr, "") \
    X(SMapSpecsVictoryCondPageText, kResourceTypeStaticStr, "") \
    X(SMapSpecsVictoryCondPageText, kTownStaticStr, "") \
    X(SMapSpecsVictoryCondPageText, kHallLevelStaticStr, "") \
    X(SMapSpecsVictoryCondPageText, kTownHallRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kCityHallRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kCapitolHallRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kCastleLevelStaticStr, "") \
    X(SMapSpecsVictoryCondPageText, kFortCastleRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kCitadelCastleRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kCastleCastleRadioStr, "") \
    X(SMapSpecsVictoryCondPageText, kHeroStaticStr, "") \
    X(SMapSpecsVictoryCondPageText, kMonsterStaticStr, "") \
    X(SMapSpecsVictoryCondPageText, kDestinationStaticStr, "") \

#define CV_TEXTS_SMapSpecsLossCondPageText(X) \
    X(SMapSpecsLossCondPageText, kSelectLossConditionStaticStr, "") \
    X(SMapSpecsLossCondPageText, kNoneRadioStr, "") \
    X(SMapSpecsLossCondPageText, kLoseTownRadioStr, "") \
    X(SMapSpecsLossCondPageText, kLoseHeroRadioStr, "") \
    X(SMapSpecsLossCondPageText, kTimeExpiresRadioStr, "") \
    X(SMapSpecsLossCondPageText, kTownStaticStr, "") \
    X(SMapSpecsLossCondPageText, kHeroStaticStr, "") \
    X(SMapSpecsLossCondPageText, kTimeLimitStaticStr, "") \

#define CV_TEXTS_SMonsterPropsGeneralPageText(X) \
    X(SMonsterPropsGeneralPageText, kTypeStaticStr, "") \
    X(SMonsterPropsGeneralPageText, kQuantityStaticStr, "") \
    X(SMonsterPropsGeneralPageText, kRandomQtyRadioStr, "") \
    X(SMonsterPropsGeneralPageText, kCustomQtyRadioStr, "") \
    X(SMonsterPropsGeneralPageText, kNeverGrowsCheckStr, "") \
    X(SMonsterPropsGeneralPageText, kDispositionStaticStr, "") \
    X(SMonsterPropsGeneralPageText, kDispositionCompliantRadioStr, "") \
    X(SMonsterPropsGeneralPageText, kDispositionFriendlyRadioStr, "") \
    X(SMonsterPropsGeneralPageText, kDispositionAggressiveRadioStr, "") \
    X(SMonsterPropsGeneralPageText, kDispositionHostileRadioStr, "") \
    X(SMonsterPropsGeneralPageText, kDispositionSavageRadioStr, "") \
    X(SMonsterPropsGeneralPageText, kNeverFleesCheckStr, "") \
    X(SMonsterPropsGeneralPageText, kMessageStaticStr, "") \

#define CV_TEXTS_SMonsterPropsTreasurePageText(X) \
    X(SMonsterPropsTreasurePageText, kResourcesStaticStr, "") \
    X(SMonsterPropsTreasurePageText, kRes1StaticStr, "") \
    X(SMonsterPropsTreasurePageText, kRes2StaticStr, "") \
    X(SMonsterPropsTreasurePageText, kRes3StaticStr, "") \
    X(SMonsterPropsTreasurePageText, kRes4StaticStr, "") \
    X(SMonsterPropsTreasurePageText, kRes5StaticStr, "") \
    X(SMonsterPropsTreasurePageText, kRes6StaticStr, "") \
    X(SMonsterPropsTreasurePageText, kRes7StaticStr, "") \
    X(SMonsterPropsTreasurePageText, kArtifactStaticStr, "") \

#define CV_TEXTS_SNewMapDlgText(X) \
    X(SNewMapDlgText, kMapSizeStaticStr, "") \
    X(SNewMapDlgText, k36x36RadioStr, "") \
    X(SNewMapDlgText, k72x72RadioStr, "") \
    X(SNewMapDlgText, k108x108RadioStr, "") \
    X(SNewMapDlgText, k144x144RadioStr, "") \
    X(SNewMapDlgText, kTwoLevelMapCheckStr, "") \

#define CV_TEXTS_SOptionsDlgText(X) \
    X(SOptionsDlgText, kTileFrequencyStaticStr, "") \
    X(SOptionsDlgText, kNoneStaticStr, "") \
    X(SOptionsDlgText, kLotsStaticStr, "") \
    X(SOptionsDlgText, kRepaintCheckStr, "") \
    X(SOptionsDlgText, kAutosaveOptionsStaticStr, "") \
    X(SOptionsDlgText, kEnableAutosaveCheckStr, "") \
    X(SOptionsDlgText, kAutosaveEveryStaticStr, "") \
    X(SOptionsDlgText, kMinutesStaticStr, "") \

#define CV_TEXTS_SResourcePropsGeneralPageText(X) \
    X(SResourcePropsGeneralPageText, kTypeStaticStr, "") \
    X(SResourcePropsGeneralPageText, kQuantityStaticStr, "") \
    X(SResourcePropsGeneralPageText, kRandomQtyRadioStr, "") \
    X(SResourcePropsGeneralPageText, kCustomQtyRadioStr, "") \
    X(SResourcePropsGeneralPageText, kQuantityNoteStaticStr, "") \
    X(SResourcePropsGeneralPageText, kMessageStaticStr, "") \
    X(SResourcePropsGeneralPageText, kNoteStaticStr, "") \

#define CV_TEXTS_SScholarPropsDlgText(X) \
    X(SScholarPropsDlgText, kRewardStaticStr, "") \
    X(SScholarPropsDlgText, kRandomRewardRadioStr, "") \
    X(SScholarPropsDlgText, kPriSkillRewardRadioStr, "") \
    X(SScholarPropsDlgText, kSecSkillRewardRadioStr, "") \
    X(SScholarPropsDlgText, kSpellRewardRadioStr, "") \

#define CV_TEXTS_SSeersHutPropsDlgText(X) \
    X(SSeersHutPropsDlgText, kQuestArtifactStaticStr, "") \
    X(SSeersHutPropsDlgText, kQuestRewardStaticStr, "") \
    X(SSeersHutPropsDlgText, kTypeStaticStr, "") \
    X(SSeersHutPropsDlgText, kArtifactStaticStr, "") \
    X(SSeersHutPropsDlgText, kCreatureTypeStaticStr, "") \
    X(SSeersHutPropsDlgText, kQuantityStaticStr, "") \
    X(SSeersHutPropsDlgText, kExperienceBonusStaticStr, "") \
    X(SSeersHutPropsDlgText, kLuckBonusStaticStr, "") \
    X(SSeersHutPropsDlgText, kPlusOneRadioStr, "") \
    X(SSeersHutPropsDlgText, kPlusTwoRadioStr, "") \
    X(SSeersHutPropsDlgText, kPlusThreeRadioStr, "") \
    X(SSeersHutPropsDlgText, kManaBonusStaticStr, "") \
    X(SSeersHutPropsDlgText, kMoraleBonusStaticStr, "") \
    X(SSeersHutPropsDlgText, kPrimarySkillStaticStr, "") \
    X(SSeersHutPropsDlgText, kBonusStaticStr, "") \
    X(SSeersHutPropsDlgText, kResourceTypeStaticStr, "") \
    X(SSeersHutPropsDlgText, kSecondarySkillStaticStr, "") \
    X(SSeersHutPropsDlgText, kMasteryStaticStr, "") \
    X(SSeersHutPropsDlgText, kSpellStaticStr, "") \

#define CV_TEXTS_SShrinePropsDlgText(X) \
    X(SShrinePropsDlgText, kSpellStaticFmtStr, "d") \
    X(SShrinePropsDlgText, kRandomSpellRadioStr, "") \
    X(SShrinePropsDlgText, kCustomSpellRadioStr, "") \

#define CV_TEXTS_SSignPropsDlgText(X) \
    X(SSignPropsDlgText, kMessageStaticStr, "") \

#define CV_TEXTS_STownPropsGeneralPageText(X) \
    X(STownPropsGeneralPageText, kTownTypeStaticStr, "") \
    X(STownPropsGeneralPageText, kPlayerStaticStr, "") \
    X(STownPropsGeneralPageText, kTownNameStaticStr, "") \
    X(STownPropsGeneralPageText, kCustomizeCheckStr, "") \
    X(STownPropsGeneralPageText, kVisitingHeroStaticStr, "") \
    X(STownPropsGeneralPageText, kHeroNameStaticStr, "") \
    X(STownPropsGeneralPageText, kHeroClassStaticStr, "") \
    X(STownPropsGeneralPageText, kAddButtonStr, "") \
    X(STownPropsGeneralPageText, kEditButtonStr, "") \
    X(STownPropsGeneralPageText, kRemoveButtonStr, "") \

#define CV_TEXTS_STownPropsGarrisonPageText(X) \
    X(STownPropsGarrisonPageText, kFormationStaticStr, "") \
    X(STownPropsGarrisonPageText, kSpreadRadioStr, "") \
    X(STownPropsGarrisonPageText, kGroupedRadioStr, "") \

#define CV_TEXTS_STownPropsBuildingsPageText(X) \
    X(STownPropsBuildingsPageText, kHasFortCheckStr, "") \
    X(STownPropsBuildingsPageText, kBuildingTreeStaticStr, "") \
    X(STownPropsBuildingsPageText, kEnabledCheckStr, "") \
    X(STownPropsBuildingsPageText, kBuiltCheckStr, "") \
    X(STownPropsBuildingsPageText, kBuildAllButtonStr, "") \
    X(STownPropsBuildingsPageText, kDemolishAllButtonStr, "") \

#define CV_TEXTS_STownPropsSpellsPageText(X) \
    X(STownPropsSpellsPageText, kSpellsStaticStr, "") \

#define CV_TEXTS_STownPropsTimedEventsPageText(X) \
    X(STownPropsTimedEventsPageText, kEventsStaticStr, "") \
    X(STownPropsTimedEventsPageText, kAddButtonStr, "") \
    X(STownPropsTimedEventsPageText, kEditButtonStr, "") \
    X(STownPropsTimedEventsPageText, kRemoveButtonStr, "") \
    X(STownPropsTimedEventsPageText, kRemoveAllButtonStr, "") \
    X(STownPropsTimedEventsPageText, kMoveUpButtonStr, "") \
    X(STownPropsTimedEventsPageText, kMoveDownButtonStr, "") \

#define CV_TEXTS_SMainMenuText(X) \
    X(SMainMenuText, kFileStr, "") \
    X(SMainMenuText, kEditStr, "") \
    X(SMainMenuText, kViewStr, "") \
    X(SMainMenuText, kToolsStr, "") \
    X(SMainMenuText, kPlayerStr, "") \
    X(SMainMenuText, kHelpStr, "") \

#define CV_TEXTS_SFileMenuText(X) \
    X(SFileMenuText, kNewStr, "") \
    X(SFileMenuText, kOpenStr, "") \
    X(SFileMenuText, kSaveStr, "") \
    X(SFileMenuText, kSaveAsStr, "") \
    X(SFileMenuText, kExportTextStr, "") \
    X(SFileMenuText, kImportTextStr, "") \
    X(SFileMenuText, kRecentFileStr, "") \
    X(SFileMenuText, kExitStr, "") \

#define CV_TEXTS_SEditMenuText(X) \
    X(SEditMenuText, kUndoStr, "") \
    X(SEditMenuText, kRedoStr, "") \
    X(SEditMenuText, kCutStr, "") \
    X(SEditMenuText, kCopyStr, "") \
    X(SEditMenuText, kPasteStr, "") \
    X(SEditMenuText, kDeleteStr, "") \
    X(SEditMenuText, kFindStr, "") \
    X(SEditMenuText, kFindNextStr, "") \
    X(SEditMenuText, kFindPrevStr, "") \
    X(SEditMenuText, kPropertiesStr, "") \

#define CV_TEXTS_SViewMenuText(X) \
    X(SViewMenuText, kZoomInStr, "") \
    X(SViewMenuText, kZoomOutStr, "") \
    X(SViewMenuText, kUndergroundStr, "") \
    X(SViewMenuText, kGridStr, "") \
    X(SViewMenuText, kPassabilityStr, "") \
    X(SViewMenuText, kObjectAnimationStr, "") \
    X(SViewMenuText, kTerrainAnimationStr, "") \
    X(SViewMenuText, kToolbarStr, "") \
    X(SViewMenuText, kModeBarStr, "") \
    X(SViewMenuText, kStatusBarStr, "") \

#define CV_TEXTS_SToolsMenuText(X) \
    X(SToolsMenuText, kTerrainStr, "") \
    X(SToolsMenuText, kRiversStr, "") \
    X(SToolsMenuText, kRoadsStr, "") \
    X(SToolsMenuText, kEraseStr, "") \
    X(SToolsMenuText, kObjectsStr, "") \
    X(SToolsMenuText, kMapSpecificationsStr, "") \
    X(SToolsMenuText, kValidateMapStr, "") \
    X(SToolsMenuText, kOptionsStr, "") \

#define CV_TEXTS_SToolsTerrainMenuText(X) \
    X(SToolsTerrainMenuText, k1x1Str, "") \
    X(SToolsTerrainMenuText, k2x2Str, "") \
    X(SToolsTerrainMenuText, k4x4Str, "") \
    X(SToolsTerrainMenuText, kFillStr, "") \
    X(SToolsTerrainMenuText, kDirtStr, "") \
    X(SToolsTerrainMenuText, kSandStr, "") \
    X(SToolsTerrainMenuText, kGrassStr, "") \
    X(SToolsTerrainMenuText, kSnowStr, "") \
    X(SToolsTerrainMenuText, kSwampStr, "") \
    X(SToolsTerrainMenuText, kRoughStr, "") \
    X(SToolsTerrainMenuText, kSubterraneanStr, "") \
    X(SToolsTerrainMenuText, kLavaStr, "") \
    X(SToolsTerrainMenuText, kWaterStr, "") \
    X(SToolsTerrainMenuText, kRockStr, "") \

#define CV_TEXTS_SToolsRiversMenuText(X) \
    X(SToolsRiversMenuText, kClearStr, "") \
    X(SToolsRiversMenuText, kIcyStr, "") \
    X(SToolsRiversMenuText, kMuddyStr, "") \
    X(SToolsRiversMenuText, kLavaStr, "") \

#define CV_TEXTS_SToolsRoadsMenuText(X) \
    X(SToolsRoadsMenuText, kDirtStr, "") \
    X(SToolsRoadsMenuText, kGravelStr, "") \
    X(SToolsRoadsMenuText, kCobblestoneStr, "") \

#define CV_TEXTS_SToolsEraseMenuText(X) \
    X(SToolsEraseMenuText, k1x1Str, "") \
    X(SToolsEraseMenuText, k2x2Str, "") \
    X(SToolsEraseMenuText, k4x4Str, "") \
    X(SToolsEraseMenuText, kFillStr, "") \

#define CV_TEXTS_SToolsObjectsMenuText(X) \
    X(SToolsObjectsMenuText, kDirtObjectsStr, "") \
    X(SToolsObjectsMenuText, kSandObjectsStr, "") \
    X(SToolsObjectsMenuText, kGrassObjectsStr, "") \
    X(SToolsObjectsMenuText, kSnowObjectsStr, "") \
    X(SToolsObjectsMenuText, kSwampObjectsStr, "") \
    X(SToolsObjectsMenuText, kRoughObjectsStr, "") \
    X(SToolsObjectsMenuText, kSubterraneanObjectsStr, "") \
    X(SToolsObjectsMenuText, kLavaObjectsStr, "") \
    X(SToolsObjectsMenuText, kWaterObjectsStr, "") \
    X(SToolsObjectsMenuText, kAllTerrainObjectsStr, "") \
    X(SToolsObjectsMenuText, kTownsStr, "") \
    X(SToolsObjectsMenuText, kMonstersStr, "") \
    X(SToolsObjectsMenuText, kHeroesStr, "") \
    X(SToolsObjectsMenuText, kArtifactsStr, "") \
    X(SToolsObjectsMenuText, kTreasuresStr, "") \

#define CV_TEXTS_SPlayerMenuText(X) \
    X(SPlayerMenuText, kNoneStr, "") \
    X(SPlayerMenuText, kPlayer1FmtStr, "s") \
    X(SPlayerMenuText, kPlayer2FmtStr, "s") \
    X(SPlayerMenuText, kPlayer3FmtStr, "s") \
    X(SPlayerMenuText, kPlayer4FmtStr, "s") \
    X(SPlayerMenuText, kPlayer5FmtStr, "s") \
    X(SPlayerMenuText, kPlayer6FmtStr, "s") \
    X(SPlayerMenuText, kPlayer7FmtStr, "s") \
    X(SPlayerMenuText, kPlayer8FmtStr, "s") \

#define CV_TEXTS_SHelpMenuText(X) \
    X(SHelpMenuText, kHelpTopicsStr, "") \
    X(SHelpMenuText, kAboutMapEditorStr, "") \

#define CV_TEXTS_SContextMenuText(X) \
    X(SContextMenuText, kWhatsThisStr, "") \
    X(SContextMenuText, kUndoStr, "") \
    X(SContextMenuText, kRedoStr, "") \
    X(SContextMenuText, kCutStr, "") \
    X(SContextMenuText, kCopyStr, "") \
    X(SContextMenuText, kPasteStr, "") \
    X(SContextMenuText, kDeleteStr, "") \
    X(SContextMenuText, kFindStr, "") \
    X(SContextMenuText, kFindNextStr, "") \
    X(SContextMenuText, kFindPrevStr, "") \
    X(SContextMenuText, kPropertiesStr, "") \

#endif
