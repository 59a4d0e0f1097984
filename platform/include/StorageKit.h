#ifndef _STORAGE_KIT_H
#define _STORAGE_KIT_H
#include <KitHeaderBegin.h>

#include <AppFileInfo.h>
#include <Directory.h>
#include <Entry.h>
#include <EntryList.h>
#include <File.h>
#include <FilePanel.h>
#include <FindDirectory.h>
#include <Mime.h>
#include <MimeType.h>
#include <Node.h>
#include <NodeInfo.h>
#include <NodeMonitor.h>
#include <Path.h>
#include <Query.h>
#include <Resources.h>
#include <Statable.h>
#include <SymLink.h>
#include <StorageDefs.h>
#include <Volume.h>
#include <VolumeRoster.h>
#include <fs_attr.h>
#include <fs_index.h>
#include <fs_query.h>

#include <KitHeaderEnd.h>
#endif
