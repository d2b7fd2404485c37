# `cmake --install`: the program in bin/, the files it ships in
# share/kinoreel-vezidir/ (where the program looks for them beside its bin/,
# core/ProgramFolders.h), and what the desktop needs: the menu entry, the
# icons, the AppStream metadata and the demo files' type.
set(kv_desktop_id org.kinoreel.KinoreelVezidir)
set(kv_share share/kinoreel-vezidir)

install(TARGETS kinoreel-vezidir RUNTIME DESTINATION bin)
install(FILES "${PROJECT_SOURCE_DIR}/resources/Kinoreel Vezidir 1.0 Beta.txt" DESTINATION ${kv_share})
install(FILES "${PROJECT_SOURCE_DIR}/resources/QUAKE___.ttf" DESTINATION ${kv_share} RENAME Quake.ttf)
install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/${kv_desktop_id}.desktop"
        DESTINATION share/applications)
install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/${kv_desktop_id}.metainfo.xml"
        DESTINATION share/metainfo)
install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/kinoreel-vezidir.xml"
        DESTINATION share/mime/packages)
# The icon at the sizes tools/draw-pictures draws.
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/app-icon-${size}.png"
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME kinoreel-vezidir.png)
endforeach()
