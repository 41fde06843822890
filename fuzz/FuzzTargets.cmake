# The fuzz targets: name, source, and the seed corpus in corpus/<name>.
set(POLVEC_FUZZ_TARGETS data_file analysis report report_writers answer invitation_table norm_file)
set(POLVEC_FUZZ_SOURCE_data_file ${CMAKE_CURRENT_LIST_DIR}/FuzzDataFile.cpp)
set(POLVEC_FUZZ_SOURCE_analysis ${CMAKE_CURRENT_LIST_DIR}/FuzzAnalysis.cpp)
set(POLVEC_FUZZ_SOURCE_report ${CMAKE_CURRENT_LIST_DIR}/FuzzReport.cpp)
set(POLVEC_FUZZ_SOURCE_report_writers ${CMAKE_CURRENT_LIST_DIR}/FuzzReportWriters.cpp)
set(POLVEC_FUZZ_SOURCE_answer ${CMAKE_CURRENT_LIST_DIR}/FuzzAnswer.cpp)
set(POLVEC_FUZZ_SOURCE_invitation_table ${CMAKE_CURRENT_LIST_DIR}/FuzzInvitationTable.cpp)
set(POLVEC_FUZZ_SOURCE_norm_file ${CMAKE_CURRENT_LIST_DIR}/FuzzNormFile.cpp)
# Libraries a target needs besides the core.
set(POLVEC_FUZZ_LIBS_answer polvec_remote)
set(POLVEC_FUZZ_LIBS_invitation_table polvec_remote)
set(POLVEC_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
