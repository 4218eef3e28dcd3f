import pylib_init
def QVMain(text:str='done'):
    '''
    <qvroot>
      <inputs>
        <input name="text" desc="The text to write" />
      </inputs>
      <info>
        <description>Writes one line to the run log.</description>
        <creator>Mapdesk</creator>
        <tag>sample</tag>
      </info>
    </qvroot>
    '''
    WriteLog(text)
