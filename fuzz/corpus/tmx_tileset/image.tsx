<?xml version="1.0" encoding="UTF-8"?>
<tileset name="terrain" tilewidth="8" tileheight="8" spacing="0" margin="0">
 <properties><property name="kind" value="ground"/></properties>
 <image source="terrain.png" width="16" height="16"/>
 <tile id="1"><properties><property name="solid" value="true"/></properties></tile>
</tileset>
